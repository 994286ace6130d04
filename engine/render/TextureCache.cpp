#include "engine/render/TextureCache.h"

#include <png.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Ref<Texture> TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string key(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::string path = Director::instance().files().fullPathForFilename(key);
    Ref<Texture> texture = path.empty() ? nullptr : decodePng(path, key);
    if (!texture) {
        reportMissing("picture", key);
        return nullptr;
    }
    textures_.emplace(std::move(key), texture);
    return texture;
}

void TextureCache::put(std::string name, Ref<Texture> texture) {
    textures_[std::move(name)] = std::move(texture);
}

bool TextureCache::contains(std::string_view name) const {
    return textures_.find(std::string(name)) != textures_.end();
}

void TextureCache::removeAll() { textures_.clear(); }

Ref<Texture> TextureCache::decodePng(const std::string& path, std::string name) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        logf("picture %s: not a readable PNG (%s)", path.c_str(), image.message);
        return nullptr;
    }
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        logf("picture %s: refused size %ux%u", path.c_str(), image.width, image.height);
        png_image_free(&image);
        return nullptr;
    }
    // libpng writes BGRA bytes, which is ARGB32 in a little-endian word.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        logf("picture %s: decoding failed (%s)", path.c_str(), image.message);
        png_image_free(&image);
        return nullptr;
    }
    for (auto& p : pixels) {
        const std::uint32_t a = p >> 24;
        if (a == 255) continue;
        const std::uint32_t r = ((p >> 16) & 0xff) * a / 255;
        const std::uint32_t g = ((p >> 8) & 0xff) * a / 255;
        const std::uint32_t b = (p & 0xff) * a / 255;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height),
                                     std::move(pixels), std::move(name));
}

}  // namespace engine
