#pragma once
// The banner arithmetic: the height a host reports for its banner, and how far a screen is
// shrunk vertically so that the banner stays free at the top. Main thread only.

#include <optional>
#include <string_view>

// The banner height, in pixels, that a host's banner-size report carries in its "bundleid"
// text: the text's leading decimal digits, 0 when it begins with none. A number that does not
// fit an int, or a height above half the screen's height in pixels (a banner that would leave
// the scene a sliver), is refused with a log line: nullopt, and the report is to be dropped.
std::optional<int> bannerHeightOf(std::string_view bundleid);

// The vertical scale that leaves a banner of `bannerHeight` pixels free at the top:
// 1 - bannerHeight / device height, the device height being the screen's height in pixels
// (the view's vertical scale times the design height). Writes the three log lines of the
// banner arithmetic. A height below 0 or above half the device height (a screen resized since
// the report, a view not yet sized) gives 1.0, with a log line.
float bannerSceneScale(int bannerHeight);
