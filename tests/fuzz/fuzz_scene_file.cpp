// Scene file text -> validated tree and timeline; the timeline is then played over the tree.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogToStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto root = engine::SceneReader::createNodeFromText(text, "fuzz.csb");
    if (!root) return 0;
    auto timeline = engine::SceneReader::createTimelineFromText(text, "fuzz.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 300, true);
    for (int i = 0; i < 20; ++i) timeline->step(1.f / 7.f);
    timeline->gotoFrameAndPause(1000000);
    return 0;
}
