/*
 * Turns scene JSON into node trees and timelines in two stages: the text is first checked in full
 * and copied into a SceneDoc, then nodes or a Timeline are made from that. A file passes through
 * load, which keeps results in the SceneCache, then parse and readDocument; text given directly
 * starts at parse. The tree is read before the timeline, because tracks may only name nodes that
 * the tree holds, and one Reading carries the names and pictures between the two. Faults are
 * thrown as Fault anywhere in the checks and caught only in parse, so a document is accepted whole
 * or not at all.
 */
#include "engine/timeline/SceneReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneData.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Limits that keep a hostile file from exhausting the stack or memory.
constexpr size_t kMaxFileBytes = 16u << 20;
// The deepest accepted tree needs 1 bracket for the document, 64 for nodes and 63 for children
// arrays, 128 in all. The limit leaves room above that, so a tree one level too deep gets
// readNode's clearer message.
constexpr int kMaxJsonDepth = 160;  // brackets; a node level costs two (object + children array)
// Bounds the recursion of readNode, and through it that of build, which walks the same tree.
constexpr int kMaxNodeDepth = 64;
constexpr size_t kMaxNodes = 50000;
constexpr size_t kMaxAnimations = 10000;
constexpr size_t kMaxTracks = 10000;
// Counted for each track on its own, unlike the node, animation and track limits, which hold for a
// whole file.
constexpr size_t kMaxKeys = 100000;
// Fits an int, so the casts of checked frame numbers lose nothing.
constexpr long long kMaxFrame = 10000000;
// Below 2^24 (16777216), so whole numbers in range stay exact when narrowed to float.
constexpr double kMaxCoordinate = 1e7;  // positions, sizes, angles and every other number
constexpr double kMaxScale = 1000.0;     // a scale factor (the game's largest is about 10)

// A fault in a file: where (a path of member names) and what.
struct Fault {
    // The finished message, with the place already in front. Fault does not derive from
    // std::exception, so parse needs a handler of its own for it.
    std::string text;
};

// Does not return, so code after a failed check can rely on the value being good. With a place it
// gives "root/size: must not be negative"; an empty place means the fault concerns the whole
// document.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Fault{where.empty() ? what : where + ": " + what};
}

// The number as written, for a fault line ("1e+308", "inf").
std::string shown(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", d);
    return text;
}

// The limit is inclusive and applies to both signs; a caller that needs a narrower or one-sided
// range tests the result itself.
double number(const json& v, const std::string& where, double limit = kMaxCoordinate) {
    if (!v.is_number()) fail(where, "must be a number");
    const double d = v.get<double>();
    // The finite test is needed as well as the range test: a NaN compares false with everything
    // and would pass the second.
    if (!std::isfinite(d) || std::fabs(d) > limit)
        fail(where, "number out of range: " + shown(d) + " (at most " + shown(limit) + " either way)");
    return d;
}

// Accepts a whole number in either spelling, 3 or 3.0, and refuses 2.5. Both lo and hi are allowed
// values, so callers pick bounds that fit the type they cast to.
long long integer(const json& v, const std::string& where, long long lo, long long hi) {
    if (!v.is_number()) fail(where, "must be an integer");
    long long n = 0;
    if (v.is_number_integer()) {
        // An unsigned value above the signed maximum would turn negative in the conversion below:
        // 18446744073709551615 would become -1 and could slip into a range that allows it.
        if (v.is_number_unsigned() &&
            v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            fail(where, "out of range");
        n = v.get<long long>();
    } else {
        const double d = v.get<double>();
        // 9e15 lies just under 2^53, so the whole numbers let through are exact in a double and
        // the cast to long long is well defined.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) fail(where, "must be an integer");
        n = static_cast<long long>(d);
    }
    if (n < lo || n > hi)
        fail(where, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}

// Returns a reference into the JSON value, not a copy, so it must not be kept beyond the document.
// Callers copy it into their own strings or use it at once.
const std::string& text(const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "must be text");
    return v.get_ref<const std::string&>();
}

bool boolean(const json& v, const std::string& where) {
    if (!v.is_boolean()) fail(where, "must be true or false");
    return v.get<bool>();
}

// Adds the index to the place, so a bad second number is reported as "root/position[1]".
Vec2 pair(const json& v, const std::string& where, double limit = kMaxCoordinate) {
    if (!v.is_array() || v.size() != 2) fail(where, "must be two numbers");
    return {static_cast<float>(number(v[0], where + "[0]", limit)),
            static_cast<float>(number(v[1], where + "[1]", limit))};
}

// A single number stands for both axes: 2 gives {2, 2}, the same as [2, 2]. Either form is held to
// kMaxScale.
Vec2 scaleValue(const json& v, const std::string& where) {
    if (v.is_number()) {
        const float s = static_cast<float>(number(v, where, kMaxScale));
        return {s, s};
    }
    return pair(v, where, kMaxScale);
}

Color3B colour(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) fail(where, "must be three numbers [r, g, b]");
    unsigned char c[3];
    for (int i = 0; i < 3; ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const double d = number(v[i], at);
        // Tested before rounding, so 255.4 is refused although it would round to 255, and the cast
        // below cannot overflow. Fractions inside the range are rounded: 127.5 becomes 128.
        if (d < 0.0 || d > 255.0) fail(at, "must be from 0 to 255");
        c[i] = static_cast<unsigned char>(std::lround(d));
    }
    return {c[0], c[1], c[2]};
}

// Null means the member is absent, and callers then keep the default. A member written as JSON
// null is present, so it reaches the type checks and is refused. The pointer is good only while
// the document lives.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- nodes

struct Reading {
    // Counts over the whole tree, not per level.
    size_t nodes = 0;
    std::set<std::string> names;  // every node name in the tree
    // In order of first mention; pictureSet holds the same names and serves only to spot repeats.
    std::vector<std::string> pictures;
    std::set<std::string> pictureSet;

    // Empty names are skipped, since a sprite without a picture and a button without some of its
    // states are both allowed.
    void addPicture(const std::string& p) {
        if (!p.empty() && pictureSet.insert(p).second) pictures.push_back(p);
    }
};

// The match is exact, including case: "sprite" is known, "Sprite" is a fault.
NodeKind kindOf(const std::string& type, const std::string& where) {
    static const std::map<std::string, NodeKind, std::less<>> kinds = {
        {"node", NodeKind::Node},           {"sprite", NodeKind::Sprite},
        {"skeleton", NodeKind::Skeleton},   {"bone", NodeKind::Bone},
        {"particles", NodeKind::Particles}, {"button", NodeKind::Button}};
    auto it = kinds.find(type);
    if (it == kinds.end()) fail(where, "unknown node type \"" + type + "\"");
    return it->second;
}

// Fills out in place and recurses into the children. Members that are absent leave the defaults of
// NodeDesc, and unknown members are ignored. A member the node's kind does not use, such as a
// picture on a bone, is still type-checked.
void readNode(const json& v, const std::string& where, int depth, Reading& r, NodeDesc& out) {
    // The root is depth 1, so 64 levels pass and the 65th fails before anything in it is read.
    if (depth > kMaxNodeDepth) fail("root", "nodes nested deeper than " + std::to_string(kMaxNodeDepth));
    if (!v.is_object()) fail(where, "a node must be an object");
    if (++r.nodes > kMaxNodes) fail(where, "more than " + std::to_string(kMaxNodes) + " nodes");
    if (auto* m = member(v, "name")) out.name = text(*m, where + "/name");
    if (auto* m = member(v, "type")) out.kind = kindOf(text(*m, where + "/type"), where + "/type");
    // Name and type are read first so that later messages can show the name, as in
    // "root/children[2](door)/scale".
    const std::string at = out.name.empty() ? where : where + "(" + out.name + ")";
    if (auto* m = member(v, "position")) out.position = pair(*m, at + "/position");
    if (auto* m = member(v, "anchor")) {
        out.anchor = pair(*m, at + "/anchor");
        // Remembers that the file gave an anchor, because the default depends on the kind and is
        // chosen in build.
        out.hasAnchor = true;
    }
    if (auto* m = member(v, "size")) {
        const Vec2 s = pair(*m, at + "/size");
        if (s.x < 0.f || s.y < 0.f) fail(at + "/size", "must not be negative");
        out.size = {s.x, s.y};
        out.hasSize = true;
    }
    if (auto* m = member(v, "scale")) out.scale = scaleValue(*m, at + "/scale");
    if (auto* m = member(v, "rotation")) out.rotation = static_cast<float>(number(*m, at + "/rotation"));
    if (auto* m = member(v, "opacity"))
        out.opacity = static_cast<unsigned char>(integer(*m, at + "/opacity", 0, 255));
    if (auto* m = member(v, "color")) out.color = colour(*m, at + "/color");
    if (auto* m = member(v, "visible")) out.visible = boolean(*m, at + "/visible");
    if (auto* m = member(v, "z"))
        out.z = static_cast<int>(integer(*m, at + "/z", std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
    if (auto* m = member(v, "picture")) out.picture = text(*m, at + "/picture");
    if (auto* m = member(v, "normal")) out.normal = text(*m, at + "/normal");
    if (auto* m = member(v, "pressed")) out.pressed = text(*m, at + "/pressed");
    if (auto* m = member(v, "disabled")) out.disabled = text(*m, at + "/disabled");
    if (auto* m = member(v, "file")) out.file = text(*m, at + "/file");
    // Only pictures that the kind will show are listed, so a stray picture member on another kind
    // is not loaded.
    if (out.kind == NodeKind::Sprite) r.addPicture(out.picture);
    if (out.kind == NodeKind::Button) {
        r.addPicture(out.normal);
        r.addPicture(out.pressed);
        r.addPicture(out.disabled);
    }
    // Nodes may share a name; the set holds it once, which is enough for the check on tracks.
    r.names.insert(out.name);
    if (auto* m = member(v, "children")) {
        if (!m->is_array()) fail(at + "/children", "must be an array");
        // Sized once before the loop, so the references handed to the recursive calls stay valid.
        out.children.resize(m->size());
        for (size_t i = 0; i < m->size(); ++i)
            readNode((*m)[i], at + "/children[" + std::to_string(i) + "]", depth + 1, r, out.children[i]);
    }
}

// ---------------------------------------------------------------- timeline

TrackProperty propertyOf(const std::string& p, const std::string& where) {
    static const std::map<std::string, TrackProperty, std::less<>> props = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
        {"color", TrackProperty::Color},       {"visible", TrackProperty::Visible},
        {"picture", TrackProperty::Picture}};
    auto it = props.find(p);
    if (it == props.end()) fail(where, "unknown track property \"" + p + "\"");
    return it->second;
}

KeyEase easeOf(const std::string& e, const std::string& where) {
    static const std::map<std::string, KeyEase, std::less<>> eases = {
        {"linear", KeyEase::Linear},  {"sineIn", KeyEase::SineIn},   {"sineOut", KeyEase::SineOut},
        {"sineInOut", KeyEase::SineInOut}, {"backOut", KeyEase::BackOut}, {"step", KeyEase::Step}};
    auto it = eases.find(e);
    if (it == eases.end()) fail(where, "unknown ease \"" + e + "\"");
    return it->second;
}

// The property decides which field is filled: flag for Visible, text for Picture, value for the
// rest, with Rotation and Opacity using only value[0]. The other fields keep their defaults.
void readKeyValue(const json& v, TrackProperty property, const std::string& where, Reading& r,
                  TrackKey& key) {
    switch (property) {
    case TrackProperty::Position: {
        const Vec2 p = pair(v, where);
        key.value[0] = p.x;
        key.value[1] = p.y;
        break;
    }
    case TrackProperty::Scale: {
        const Vec2 s = scaleValue(v, where);
        key.value[0] = s.x;
        key.value[1] = s.y;
        break;
    }
    case TrackProperty::Rotation: key.value[0] = static_cast<float>(number(v, where)); break;
    // Opacity must be whole, so 127.5 is a fault here, whereas a colour part is rounded.
    case TrackProperty::Opacity: key.value[0] = static_cast<float>(integer(v, where, 0, 255)); break;
    case TrackProperty::Color: {
        const Color3B c = colour(v, where);
        key.value[0] = c.r;
        key.value[1] = c.g;
        key.value[2] = c.b;
        break;
    }
    case TrackProperty::Visible: key.flag = boolean(v, where); break;
    case TrackProperty::Picture:
        key.text = text(v, where);
        // Pictures that appear only in keys join the nodes' pictures, so preloading covers what
        // the timeline switches to.
        r.addPicture(key.text);
        break;
    }
}

// Must run after readNode has filled r.names. All three members are optional: without them the
// timeline has 60 fps, no animations and no tracks.
void readTimeline(const json& doc, Reading& r, TimelineData& t) {
    if (auto* m = member(doc, "fps")) {
        const double fps = number(*m, "fps");
        // number() also lets zero and negatives through, so the lower bound is tested here.
        if (fps <= 0.0 || fps > 1000.0) fail("fps", "must be above 0 and at most 1000");
        t.fps = static_cast<float>(fps);
    }
    if (auto* m = member(doc, "animations")) {
        if (!m->is_array()) fail("animations", "must be an array");
        if (m->size() > kMaxAnimations) fail("animations", "too many");
        // Names must be unique because TimelineData::find returns the first match, which would
        // hide a second one.
        std::set<std::string> seen;
        for (size_t i = 0; i < m->size(); ++i) {
            const std::string at = "animations[" + std::to_string(i) + "]";
            const json& a = (*m)[i];
            if (!a.is_object()) fail(at, "must be an object");
            Animation anim;
            auto* name = member(a, "name");
            auto* start = member(a, "start");
            auto* end = member(a, "end");
            if (!name || !start || !end) fail(at, "needs name, start and end");
            anim.name = text(*name, at + "/name");
            anim.start = static_cast<int>(integer(*start, at + "/start", 0, kMaxFrame));
            anim.end = static_cast<int>(integer(*end, at + "/end", 0, kMaxFrame));
            // Equal start and end are allowed and give an animation of a single frame.
            if (anim.start > anim.end) fail(at + "(" + anim.name + ")", "start is after end");
            if (!seen.insert(anim.name).second) fail(at, "animation \"" + anim.name + "\" named twice");
            t.animations.push_back(std::move(anim));
        }
    }
    if (auto* m = member(doc, "tracks")) {
        if (!m->is_array()) fail("tracks", "must be an array");
        if (m->size() > kMaxTracks) fail("tracks", "too many");
        for (size_t i = 0; i < m->size(); ++i) {
            const std::string at = "tracks[" + std::to_string(i) + "]";
            const json& j = (*m)[i];
            if (!j.is_object()) fail(at, "must be an object");
            Track track;
            auto* node = member(j, "node");
            auto* property = member(j, "property");
            auto* keys = member(j, "keys");
            if (!node || !property || !keys) fail(at, "needs node, property and keys");
            track.node = text(*node, at + "/node");
            // Turns a misspelt or removed node into a fault at reading time. It relies on the tree
            // having been read in full.
            if (!r.names.count(track.node)) fail(at, "no node named \"" + track.node + "\" in the tree");
            track.property = propertyOf(text(*property, at + "/property"), at + "/property");
            // An empty list is refused to keep the promise that Track::keys is never empty.
            if (!keys->is_array() || keys->empty()) fail(at + "/keys", "must be a non-empty array");
            if (keys->size() > kMaxKeys) fail(at + "/keys", "too many");
            // Sized up front, so key and the look back at keys[k - 1] refer to elements that do
            // not move.
            track.keys.resize(keys->size());
            for (size_t k = 0; k < keys->size(); ++k) {
                const std::string kat = at + "/keys[" + std::to_string(k) + "]";
                const json& kj = (*keys)[k];
                if (!kj.is_object()) fail(kat, "must be an object");
                auto* frame = member(kj, "frame");
                auto* value = member(kj, "value");
                if (!frame || !value) fail(kat, "needs frame and value");
                TrackKey& key = track.keys[k];
                key.frame = static_cast<int>(integer(*frame, kat + "/frame", 0, kMaxFrame));
                // Only a step backwards is refused: frames 0, 10, 10, 20 pass, while 10, 5 fails.
                // Keys are not sorted here, so the file's order is the playing data's order.
                if (k > 0 && key.frame < track.keys[k - 1].frame) fail(kat, "keys are not sorted by frame");
                readKeyValue(*value, track.property, kat + "/value", r, key);
                if (auto* e = member(kj, "ease")) key.ease = easeOf(text(*e, kat + "/ease"), kat + "/ease");
            }
            t.tracks.push_back(std::move(track));
        }
    }
}

// Validates a whole document; throws Fault.
std::shared_ptr<const SceneDoc> readDocument(std::string_view content, std::string_view file) {
    // load has already compared the size on disk, but text from the FromText calls arrives here
    // untested.
    if (content.size() > kMaxFileBytes) fail("", "file larger than 16 MiB");
    JsonRead read = readJson(content, {.maxBytes = kMaxFileBytes, .maxDepth = kMaxJsonDepth});
    if (!read) fail("", read.error);
    const json doc = std::move(read.value);
    if (!doc.is_object()) fail("", "the top level must be an object");
    auto* format = member(doc, "format");
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != "lumisette-scene")
        fail("format", "must be \"lumisette-scene\"");
    auto* version = member(doc, "version");
    // Stricter than integer(): the version must be written as 1, and 1.0 is refused.
    if (!version || !version->is_number_integer() || version->get<long long>() != 1)
        fail("version", "must be 1");
    auto* root = member(doc, "root");
    if (!root) fail("root", "missing");
    auto scene = std::make_shared<SceneDoc>();
    Reading r;
    // The tree comes first: it fills the names that readTimeline checks, and both add to the
    // pictures, which are moved out only after the two are done.
    readNode(*root, "root", 1, r, scene->root);
    auto timeline = std::make_shared<TimelineData>();
    timeline->file = std::string(file);
    readTimeline(doc, r, *timeline);
    scene->timeline = std::move(timeline);
    scene->pictures = std::move(r.pictures);
    return scene;
}

// Parses and validates; a fault is logged and reported, and gives null.
std::shared_ptr<const SceneDoc> parse(std::string_view content, std::string_view file) {
    // A string_view need not end in a zero byte, so %s needs this copy.
    const std::string name(file);
    try {
        return readDocument(content, file);
    } catch (const Fault& f) {
        warnf("scene file %s: %s", name.c_str(), f.text.c_str());
    } catch (const std::bad_alloc&) {
        // This handler stands before the one for std::exception, its base class, which would
        // otherwise catch it first.
        warnf("scene file %s: too large to read", name.c_str());
    } catch (const std::exception& e) {
        warnf("scene file %s: %s", name.c_str(), e.what());
    }
    return nullptr;
}

// ---------------------------------------------------------------- the cache

struct CacheEntry {
    // Size and modification time together tell whether the cached result still matches the file on
    // disk.
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::shared_ptr<const SceneDoc> doc;  // null: the file was refused
};

}  // namespace

struct SceneCache::Entries {
    // Keyed by the full path, so different names that resolve to the same path share one entry.
    std::unordered_map<std::string, CacheEntry> byPath;
};

// Gives load and clearCache the map of the context's SceneCache, or null when the context has
// none.
struct SceneCacheAccess {
    static std::unordered_map<std::string, CacheEntry>* entries() {
        SceneCache* cache = Context::find<SceneCache>();
        return cache ? &cache->entries_->byPath : nullptr;
    }
};

SceneCache::SceneCache() : entries_(std::make_unique<Entries>()) {}
// Defaulted here, where Entries is complete, as destroying the owned map requires.
SceneCache::~SceneCache() = default;
void SceneCache::clear() { entries_->byPath.clear(); }

namespace {

// The validated file, read once per version of it; null (reported) when missing or refused.
std::shared_ptr<const SceneDoc> load(std::string_view file) {
    // Without a FileUtils the path stays empty and the call ends as not found, so found is never
    // null further down.
    const FileUtils* found = Context::find<FileUtils>();
    const std::string path = found ? found->fullPathForFilename(file) : std::string();
    const std::string name(file);
    if (path.empty()) {
        warnf("scene file %s: not found", name.c_str());
        reportMissing("file", file);
        return nullptr;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto modified = std::filesystem::last_write_time(path, ec);
    // Stands in when there is no SceneCache, so the code below is the same either way; the file is
    // then read anew on each call.
    std::unordered_map<std::string, CacheEntry> uncached;
    auto* cached = SceneCacheAccess::entries();
    auto& entries = cached ? *cached : uncached;
    auto it = entries.find(path);
    // Refusals are cached too: a bad file is neither parsed nor logged again until its size or
    // time changes.
    if (it == entries.end() || it->second.size != size || it->second.modified != modified) {
        // Starts with a null doc, and the branches that fail leave it so.
        CacheEntry entry{size, modified, nullptr};
        if (ec) {
            warnf("scene file %s: cannot be read (%s)", name.c_str(), ec.message().c_str());
        } else if (size > kMaxFileBytes) {
            warnf("scene file %s: file larger than 16 MiB", name.c_str());
        } else if (auto content = found->readText(file)) {
            entry.doc = parse(*content, file);
        } else {
            warnf("scene file %s: cannot be read", name.c_str());
        }
        // Replaces an outdated entry as well as adding a new one.
        it = entries.insert_or_assign(path, std::move(entry)).first;
    }
    // Outside the block above, so a cached refusal is reported on each call while its log line
    // appears once per version.
    if (!it->second.doc) reportMissing("file", file);
    return it->second.doc;
}

// ---------------------------------------------------------------- building

// Skeletons and bones: plain nodes that show their kind in dumps.
class KindNode : public Node {
public:
    // Keeps the pointer, not a copy, so the text must outlive the node; build passes string
    // literals.
    explicit KindNode(const char* kind) : kind_(kind) {}
    const char* typeName() const override { return kind_; }

private:
    const char* kind_;
};

// Makes new nodes on each call and leaves the description untouched, so one cached document can
// give many separate trees.
Ref<Node> build(const NodeDesc& d) {
    Ref<Node> node;
    bool centred = false;
    switch (d.kind) {
    case NodeKind::Node: node = Node::create(); break;
    case NodeKind::Skeleton: node = std::make_shared<KindNode>("skeleton"); break;
    case NodeKind::Bone: node = std::make_shared<KindNode>("bone"); break;
    case NodeKind::Sprite:
        node = d.picture.empty() ? Sprite::createEmpty() : Sprite::create(d.picture);
        centred = true;
        break;
    case NodeKind::Particles: node = ParticleSystem::create(d.file); break;
    case NodeKind::Button:
        node = Button::create(d.normal, d.pressed, d.disabled);
        centred = true;
        break;
    }
    node->setName(d.name);
    node->setPosition(d.position);
    // The file's anchor wins; otherwise sprites and buttons get their centre and other kinds the
    // corner {0, 0}.
    node->setAnchorPoint(d.hasAnchor ? d.anchor : centred ? Vec2{0.5f, 0.5f} : Vec2{0.f, 0.f});
    // Without a size in the file, the node keeps the one it was created with.
    if (d.hasSize) node->setContentSize(d.size);
    node->setScale(d.scale.x, d.scale.y);
    node->setRotation(d.rotation);
    node->setOpacity(d.opacity);
    node->setColor(d.color);
    node->setVisible(d.visible);
    node->setLocalZOrder(d.z);
    for (const auto& c : d.children) node->addChild(build(c), c.z);
    return node;
}

// Decodes the file's pictures that are not cached yet on worker threads (or takes them from the
// pictures decoded before), so a screen's pictures load in parallel. Pictures that fail are left
// to the texture cache, which reports them when a node asks.
void preloadPictures(const std::vector<std::string>& pictures) {
    // Without a texture cache nothing is preloaded, and the tree is still built.
    if (TextureCache* cache = TextureCache::current()) cache->preloadQuietly(pictures);
}

// Gives a timeline with no animations or tracks but with the file's name for messages, so a failed
// load still yields an object.
Ref<Timeline> emptyTimeline(std::string_view file) {
    auto data = std::make_shared<TimelineData>();
    data->file = std::string(file);
    return std::make_shared<Timeline>(std::move(data));
}

}  // namespace

Ref<Node> SceneReader::createNode(std::string_view file) {
    auto doc = load(file);
    if (!doc) return nullptr;
    // Has to come before build, which asks for the pictures one by one as it creates nodes.
    preloadPictures(doc->pictures);
    return build(doc->root);
}

void SceneReader::prefetchPictures(std::string_view file) {
    // Only a file that is there: one that is not is reported if and when it is built.
    const FileUtils* files = Context::find<FileUtils>();
    TextureCache* textures = Context::find<TextureCache>();
    if (!files || !textures || files->fullPathForFilename(std::string(file)).empty()) return;
    // Besides the pictures, this leaves the parsed document in the scene cache, if there is one,
    // so a later createNode can skip the parsing.
    if (auto doc = load(file)) textures->prefetch(doc->pictures);
}

// Unlike createNode, a failure gives an empty timeline rather than null. The Timeline shares the
// document's data and keeps it alive by itself, even after the cache is cleared.
Ref<Timeline> SceneReader::createTimeline(std::string_view file) {
    auto doc = load(file);
    if (!doc) return emptyTimeline(file);
    return std::make_shared<Timeline>(doc->timeline);
}

// Bypasses the cache, so the text is parsed on each call, and the pictures are not preloaded.
// parse only logs a fault, so it is reported as missing here.
Ref<Node> SceneReader::createNodeFromText(std::string_view text, std::string_view nameForMessages) {
    auto doc = parse(text, nameForMessages);
    if (!doc) {
        reportMissing("file", nameForMessages);
        return nullptr;
    }
    return build(doc->root);
}

// The text must be a whole scene document, root included, because tracks are checked against its
// nodes; the tree is then dropped.
Ref<Timeline> SceneReader::createTimelineFromText(std::string_view text, std::string_view nameForMessages) {
    auto doc = parse(text, nameForMessages);
    if (!doc) {
        reportMissing("file", nameForMessages);
        return emptyTimeline(nameForMessages);
    }
    return std::make_shared<Timeline>(doc->timeline);
}

// Forgets refusals as well, so the next load reads a file again even if it has not changed.
// Documents and timelines still in use live on through their shared pointers.
void SceneReader::clearCache() {
    if (auto* entries = SceneCacheAccess::entries()) entries->clear();
}

}  // namespace engine
