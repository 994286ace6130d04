#pragma once
// Depends on: core, platform, render, scene, ui.
//
// Loading scene files (our JSON format, docs/scene-format.md) by bare name through the search
// paths. A file that is missing or breaks the format is refused: null, a log line naming the
// file and the fault, and a "missing" trace event for the file.
//
// Each file is read and validated once (keyed by its full path, size and modification time);
// every call builds new nodes or a new timeline from that one validated copy.

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Timeline;

class SceneReader {
public:
    // The node tree of a scene file (a new copy each call); null when refused.
    static Ref<Node> createNode(std::string_view file);
    // A new timeline object for the file's animations (a separate copy each call, so two
    // copies may run on one node). Run it with node->runAction(timeline). A refused file gives
    // an empty timeline (never null): each play of it reports the missing animation.
    static Ref<Timeline> createTimeline(std::string_view file);
    // Starts decoding the pictures the file names (TextureCache::prefetch), for a screen that
    // builds it a little later. A file that is not there prefetches nothing and is not reported
    // (createNode reports it).
    static void prefetchPictures(std::string_view file);

    // The same from the text of a file; `nameForMessages` stands for the file in log lines and
    // reports. Nothing is cached (fuzzing and tools).
    static Ref<Node> createNodeFromText(std::string_view text, std::string_view nameForMessages);
    static Ref<Timeline> createTimelineFromText(std::string_view text, std::string_view nameForMessages);

    // Forgets every validated file of the running engine (so a changed file is read again even
    // within one second).
    static void clearCache();
};

// The validated scene files of one engine, keyed by full path; the engine object owns one. With
// no engine running, each file is read and validated on every call.
class SceneCache {
public:
    SceneCache();
    ~SceneCache();
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;
    void clear();

private:
    struct Entries;
    std::unique_ptr<Entries> entries_;
    friend class SceneReader;
    friend struct SceneCacheAccess;
};

}  // namespace engine
