#pragma once
// The banner arithmetic: how far a screen is shrunk vertically so that a banner the host
// reports stays free at the top.

// The vertical scale that leaves a banner of `bannerHeight` pixels free at the top:
// 1 - bannerHeight / device height, the device height being the screen's height in pixels
// (the view's vertical scale times the design height). Writes the three log lines of the
// banner arithmetic. A device height of zero or less, or a banner that does not fit, gives 1.0.
float bannerSceneScale(int bannerHeight);
