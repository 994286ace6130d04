/*
 * Pairs a recency list that holds the textures with a hash map from key to list node, while bytes_
 * sums their sizes. Lookups move a hit to the front or drop an entry whose stamp differs; inserts
 * go in front, then trim from the back. Every removal must update list, map and sum together.
 */
#include "engine/render/DecodedPictures.h"

#include <sys/stat.h>

namespace engine {
namespace {

std::string keyOf(const std::string& name, const std::string& path) { return name + '\n' + path; }

}  // namespace

DecodedPictures::Stamp DecodedPictures::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // Nanoseconds, so two writes within one second can still differ.
    return {static_cast<std::uintmax_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

Ref<Texture> DecodedPictures::find(const std::string& name, const std::string& path, const Stamp& stamp) {
    const auto it = entries_.find(keyOf(name, path));
    if (it == entries_.end()) return nullptr;
    if (!(it->second->stamp == stamp)) {
        bytes_ -= it->second->texture->bytes();
        order_.erase(it->second);
        entries_.erase(it);
        return nullptr;
    }
    // Splicing relinks the node, so the iterator stored in the map stays valid.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->texture;
}

void DecodedPictures::add(const std::string& name, const std::string& path, const Stamp& stamp,
                          Ref<Texture> texture) {
    if (!texture) return;
    std::string key = keyOf(name, path);
    if (const auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->texture->bytes();
        order_.erase(it->second);
        entries_.erase(it);
    }
    // Checked after the removal above, so an oversized replacement still evicts the old picture.
    if (texture->bytes() > budget_) return;  // it would push out everything else
    bytes_ += texture->bytes();
    // The key is copied because trim() needs it to find the map entry.
    order_.push_front({key, stamp, std::move(texture)});
    entries_.emplace(std::move(key), order_.begin());
    trim();
}

void DecodedPictures::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void DecodedPictures::clear() {
    order_.clear();
    entries_.clear();
    bytes_ = 0;
}

void DecodedPictures::trim() {
    while (bytes_ > budget_ && !order_.empty()) {
        bytes_ -= order_.back().texture->bytes();
        // Erase before pop_back, which destroys the key.
        entries_.erase(order_.back().key);
        order_.pop_back();
    }
}

}  // namespace engine
