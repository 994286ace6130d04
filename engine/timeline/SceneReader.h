#pragma once
// Loading scene files (our JSON format, docs/scene-format.md) by bare name through the search
// paths. A file that is missing or breaks the format is refused: null, a log line naming the
// file and the fault, and a "missing" trace event for the file.

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Timeline;

class SceneReader {
public:
    // The node tree of a scene file (a new copy each call).
    static Ref<Node> createNode(std::string_view file);
    // A new timeline object for the file's animations (a separate copy each call, so two
    // copies may run on one node). Run it with node->runAction(timeline).
    static Ref<Timeline> createTimeline(std::string_view file);
};

}  // namespace engine
