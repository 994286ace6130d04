#pragma once
// Depends on: none.
//
// Decoded pictures kept across screens within a byte budget, under the texture cache: a screen
// empties the texture cache (the game's view of it) when it is built, but a picture decoded
// before is taken from here instead of being decoded again. The least recently used go first
// when the budget is passed (pictures still shown stay alive with the sprites that show them).
// A picture is kept under the name it was asked for and the file it was decoded from, with the
// file's size and modification time: a file changed on disk is decoded again.
//
// Main thread only. Used by: the texture cache.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class DecodedPictures {
public:
    // At 1x enough for the pictures the screens share (the map, the menus, the dialogs) to
    // outlive a level; 2x pictures take four times the bytes, so fewer of them stay.
    static constexpr std::size_t kDefaultBudget = 32u << 20;

    // What marks a file's version: its size and modification time (0 and 0 when unreadable).
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& path);

    // The picture decoded from `path` under `name` when its file has not changed; null if none.
    Ref<Texture> find(const std::string& name, const std::string& path, const Stamp& stamp);
    // Keeps a picture just decoded (replacing what was kept under the same name and path).
    void add(const std::string& name, const std::string& path, const Stamp& stamp, Ref<Texture> texture);

    void setBudget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    struct Entry {
        std::string key;
        Stamp stamp;
        Ref<Texture> texture;
    };
    void trim();

    std::size_t budget_ = kDefaultBudget;
    std::size_t bytes_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

}  // namespace engine
