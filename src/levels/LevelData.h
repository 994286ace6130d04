#pragma once
// A level's values by name, read from its data file ("levels/<class>.json" in the assets) each
// time the level is built, so an edited file is taken by the next build of the level.
//
// Keys are paths of names through the file's objects ("frame.popupDelay", "tv.popupAfter").
// A file that is missing or not a JSON object, a key that is absent and a value of the wrong
// type are each logged with the file and the key and traced as a missing "file" (named
// "FILE: KEY"); the lookup then gives the fallback the caller passes, so the level still builds.
// A file of the game's own that cannot be used (gone, cut short, not an object) is reported
// once and replaced by the copy built into the game (levels/BuiltInLevelData.h), so the level
// keeps its sounds, timings and buttons.
//
// Each key is declared once, in the table of its file: the frame's keys (every file's "frame"
// object, levels/MiniGameFrame.h), the keys levels share (levels/DressingLevel.h, levels/Rubbing.h)
// and each level's own keys (at the top of the level's source). A table
// opens with the file it describes and holds one typed key a line, with its fallback:
//
//   namespace levelKey {
//   constexpr DataFileKeys file{"levels/GamePlaySceneNews.json"};
//   namespace tv {
//   constexpr NumberKey popupStays{"tv.popupStays", 0.f};
//   }
//   }
//   const float stay = data.get(levelKey::tv::popupStays);
//
// The asset build reads the same tables (assets/lib/leveldata.py): a file that lacks a key of
// its table, holds a key that is in no table or a value of another kind fails the build, so a
// key renamed on one side only never quietly reads its fallback.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

// The kinds of key, each with the fallback a lookup gives when the key is missing or of another
// kind. The asset build knows them by these names.
struct DataFileKeys {
    std::string_view file;  // "levels/<class>.json"; "levels/*.json" for the frame's keys
};
struct NumberKey {
    std::string_view name;
    float fallback = 0.f;
};
struct IntegerKey {
    std::string_view name;
    int fallback = 0;
};
struct FlagKey {
    std::string_view name;
    bool fallback = false;
};
struct TextKey {
    std::string_view name;
    std::string_view fallback = {};
};
struct PointKey {
    std::string_view name;
    engine::Vec2 fallback = {};
};
struct TextsKey {  // a list of texts; its fallback is the empty list
    std::string_view name;
};
struct PointsKey {  // a list of points; its fallback is the empty list
    std::string_view name;
};
struct TextOrNoneKey {  // null reads as ""
    std::string_view name;
    std::string_view fallback = {};
};
struct NumberOrNoneKey {  // null reads as nullopt
    std::string_view name;
    std::optional<float> fallback = std::nullopt;
};
struct IntegerOrNoneKey {  // a whole number or null; the reader gives the fallback
    std::string_view name;
};

class LevelData {
public:
    // Reads `file` through the game's search paths. Bounded: 1 MiB, 32 levels of nesting.
    static LevelData load(std::string_view file);
    // A level data of no file (every lookup gives its fallback, reporting nothing).
    LevelData() = default;

    const std::string& file() const { return file_; }
    // Whether values are there to read: from the file, or from the built-in copy of it.
    bool isRead() const { return doc_ != nullptr; }
    // Whether the file could not be used and its built-in copy is read instead.
    bool isBuiltIn() const { return builtIn_; }

    // A number (seconds, points, scales, z-orders).
    float number(std::string_view key, float fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    // A text (sound names, picture names, node names).
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    // A point written [x, y].
    engine::Vec2 point(std::string_view key, engine::Vec2 fallback = {}) const;
    // A number, or null for "none" (a popup delay of a level without popup): nullopt for null.
    std::optional<float> numberOrNone(std::string_view key, std::optional<float> fallback) const;
    // A text, or null for "none" (a level without a camera button): empty for null.
    std::string textOrNone(std::string_view key, std::string_view fallback = {}) const;
    // A list of numbers, of texts, of points; each entry checked as its single kind.
    std::vector<float> numbers(std::string_view key, std::vector<float> fallback = {}) const;
    std::vector<std::string> texts(std::string_view key, std::vector<std::string> fallback = {}) const;
    std::vector<engine::Vec2> points(std::string_view key, std::vector<engine::Vec2> fallback = {}) const;

    // --- by a key of a table (levels read only these)
    float get(const NumberKey& k) const { return number(k.name, k.fallback); }
    int get(const IntegerKey& k) const { return integer(k.name, k.fallback); }
    bool get(const FlagKey& k) const { return flag(k.name, k.fallback); }
    std::string get(const TextKey& k) const { return text(k.name, k.fallback); }
    engine::Vec2 get(const PointKey& k) const { return point(k.name, k.fallback); }
    std::vector<std::string> get(const TextsKey& k) const { return texts(k.name); }
    std::vector<engine::Vec2> get(const PointsKey& k) const { return points(k.name); }
    std::string get(const TextOrNoneKey& k) const { return textOrNone(k.name, k.fallback); }
    std::optional<float> get(const NumberOrNoneKey& k) const { return numberOrNone(k.name, k.fallback); }
    std::optional<float> get(const IntegerOrNoneKey& k, std::optional<float> fallback) const {
        return numberOrNone(k.name, fallback);
    }

    // Whether the key is there (nothing reported either way).
    bool has(std::string_view key) const;

private:
    // The value at `key`, or null (reported as missing unless `quiet`).
    const nlohmann::json* find(std::string_view key, bool quiet = false) const;
    void wrongType(std::string_view key, std::string_view wanted) const;
    // The file cannot be used: reported, with the built-in copy taken in its place when there is one.
    void fallBack(const std::string& fault);

    std::string file_;
    std::shared_ptr<const nlohmann::json> doc_;
    bool reportMissing_ = false;
    bool builtIn_ = false;
};
