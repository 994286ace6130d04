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
//   LevelData data = LevelData::load("levels/GamePlaySceneNews.json");
//   const float stay = data.number("tv.popupStays", 0.f);

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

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
