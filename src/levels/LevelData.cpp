/*
 * Loads a level's JSON file into a constant document and answers typed lookups on it. Loading ends
 * in one of three states: the document is the file's, the built-in copy's, or null. The typed
 * readers share one pattern: find walks the dotted key, the reader checks the kind of the value,
 * and the caller's fallback is returned when either step fails. Misses and wrong kinds are
 * reported only on an object that came from load.
 */
#include "levels/LevelData.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "levels/BuiltInLevelData.h"

using nlohmann::json;

namespace {

// Both the file and the built-in copy are read under these limits.
constexpr engine::JsonLimits kLimits{.maxBytes = 1u << 20, .maxDepth = 32};

// The file and the key, as the trace names them.
std::string where(const std::string& file, std::string_view key) { return file + ": " + std::string(key); }

// The size is tested before the elements because indexing a constant array past its end is
// undefined. Whole numbers count too: [480, 320] is a point, [480] and [480, "320"] are not.
bool isPoint(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

// Call only after isPoint has accepted the value; get throws on an element that is not a number.
engine::Vec2 toPoint(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

}  // namespace

LevelData LevelData::load(std::string_view file) {
    LevelData data;
    data.file_ = std::string(file);
    // Set before the first step that can fail. A default-constructed LevelData keeps it false,
    // which is what makes its lookups silent.
    data.reportMissing_ = true;
    const std::string path = engine::director().files().fullPathForFilename(file);
    if (path.empty()) {
        data.fallBack("not found");
        return data;
    }
    engine::JsonRead read = engine::readJsonFile(path, kLimits);
    if (!read) {
        data.fallBack(read.error);
        return data;
    }
    if (!read.value.is_object()) {
        data.fallBack("the top level must be an object");
        return data;
    }
    // Copies of this LevelData share the one document, which is constant from here on.
    data.doc_ = std::make_shared<const json>(std::move(read.value));
    return data;
}

// The file is reported first, so the report is made whether or not a copy can replace it.
void LevelData::fallBack(const std::string& fault) {
    engine::reportMissing("file", file_);
    if (const std::string_view builtIn = builtInLevelData(file_); !builtIn.empty()) {
        engine::JsonRead read = engine::readJson(builtIn, kLimits);
        // The copy has to pass the same test as the file. If it fails, control drops to the last
        // warning and the document stays null.
        if (read && read.value.is_object()) {
            engine::warnf("level data %s: %s; the level keeps the values it was built with", file_.c_str(),
                          fault.c_str());
            doc_ = std::make_shared<const json>(std::move(read.value));
            builtIn_ = true;
            return;
        }
    }
    engine::warnf("level data %s: %s; the level keeps its fallback values", file_.c_str(), fault.c_str());
}

// Walks one object deeper per name: "frame.popupDelay" finds "frame" in the top object, then
// "popupDelay" inside it. The pointer returned points into the document and must not outlive it.
const json* LevelData::find(std::string_view key, bool quiet) const {
    if (!doc_) return nullptr;  // the file itself was reported
    const json* at = doc_.get();
    std::string_view rest = key;
    while (at) {
        const size_t dot = rest.find('.');
        // For the last name dot is npos, and substr then takes all that remains.
        const std::string name(rest.substr(0, dot));
        // A path that runs through a plain value, such as "tv.popupAfter" where "tv" is a number,
        // counts as missing.
        if (!at->is_object()) {
            at = nullptr;
            break;
        }
        auto it = at->find(name);
        at = it == at->end() ? nullptr : &*it;
        // Must come before the prefix is removed: npos + 1 wraps to 0, so the same name would be
        // looked up again inside the value just found.
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (!at && !quiet && reportMissing_) {
        // The key is a string_view and need not end in a null character, so its length is passed
        // along with it.
        engine::warnf("level data %s: \"%.*s\" is missing; the level uses its fallback", file_.c_str(),
                     static_cast<int>(key.size()), key.data());
        engine::reportMissing("file", where(file_, key));
    }
    return at;
}

void LevelData::wrongType(std::string_view key, std::string_view wanted) const {
    if (!reportMissing_) return;
    engine::warnf("level data %s: \"%.*s\" should be %.*s; the level uses its fallback", file_.c_str(),
                 static_cast<int>(key.size()), key.data(), static_cast<int>(wanted.size()), wanted.data());
    engine::reportMissing("file", where(file_, key));
}

// A key whose value is null counts as present.
bool LevelData::has(std::string_view key) const { return find(key, true) != nullptr; }

float LevelData::number(std::string_view key, float fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    // A whole number passes here as well, while null is a wrong type; numberOrNone is the reader
    // that accepts null.
    if (!v->is_number()) {
        wrongType(key, "a number");
        return fallback;
    }
    return v->get<float>();
}

int LevelData::integer(std::string_view key, int fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    // Tests how the number is written: 3 passes, 3.0 is held as a floating value and gives the
    // fallback.
    if (!v->is_number_integer()) {
        wrongType(key, "a whole number");
        return fallback;
    }
    return v->get<int>();
}

bool LevelData::flag(std::string_view key, bool fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        wrongType(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string LevelData::text(std::string_view key, std::string_view fallback) const {
    const json* v = find(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        wrongType(key, "a text");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

engine::Vec2 LevelData::point(std::string_view key, engine::Vec2 fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    if (!isPoint(*v)) {
        wrongType(key, "a point [x, y]");
        return fallback;
    }
    return toPoint(*v);
}

std::optional<float> LevelData::numberOrNone(std::string_view key, std::optional<float> fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    // Tested before the kind, so a written null means "none" even when the fallback holds a
    // number; only an absent or wrong value gives the fallback.
    if (v->is_null()) return std::nullopt;
    if (!v->is_number()) {
        wrongType(key, "a number or null");
        return fallback;
    }
    return v->get<float>();
}

std::string LevelData::textOrNone(std::string_view key, std::string_view fallback) const {
    const json* v = find(key);
    if (!v) return std::string(fallback);
    // Null gives an empty text here, not the fallback.
    if (v->is_null()) return {};
    if (!v->is_string()) {
        wrongType(key, "a text or null");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

std::vector<float> LevelData::numbers(std::string_view key, std::vector<float> fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    std::vector<float> out;
    if (v->is_array())
        for (const json& e : *v) {
            if (!e.is_number()) break;
            out.push_back(e.get<float>());
        }
    // The loop stops at the first bad entry, so a shorter result marks a bad list: [1, 2, "x", 4]
    // yields 2 of 4 and the whole list is refused. An empty list passes and stays empty instead of
    // giving the fallback.
    if (!v->is_array() || out.size() != v->size()) {
        wrongType(key, "a list of numbers");
        return fallback;
    }
    return out;
}

std::vector<std::string> LevelData::texts(std::string_view key, std::vector<std::string> fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    std::vector<std::string> out;
    if (v->is_array())
        for (const json& e : *v) {
            if (!e.is_string()) break;
            out.push_back(e.get<std::string>());
        }
    if (!v->is_array() || out.size() != v->size()) {
        wrongType(key, "a list of texts");
        return fallback;
    }
    return out;
}

std::vector<engine::Vec2> LevelData::points(std::string_view key, std::vector<engine::Vec2> fallback) const {
    const json* v = find(key);
    if (!v) return fallback;
    std::vector<engine::Vec2> out;
    if (v->is_array())
        for (const json& e : *v) {
            if (!isPoint(e)) break;
            out.push_back(toPoint(e));
        }
    // One bad point refuses the list: [[10, 20], [30]] yields 1 of 2.
    if (!v->is_array() || out.size() != v->size()) {
        wrongType(key, "a list of points [x, y]");
        return fallback;
    }
    return out;
}
