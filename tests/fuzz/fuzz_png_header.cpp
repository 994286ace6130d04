// Fuzz target: the first bytes of a picture file through the PNG header check. A header is
// either refused or read into a size the format allows; a size within the limits never asks for
// more memory than their byte budget.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto header = engine::readPngHeader(std::span(data, size));
    if (!header) return 0;
    if (header->width == 0 || header->height == 0 || header->width > 0x7fffffffu || header->height > 0x7fffffffu)
        std::abort();
    for (const engine::PngLimits& limits : {engine::kDownloadedPictureLimits, engine::kAssetPictureLimits}) {
        if (!engine::checkPngHeader(*header, limits).empty()) continue;
        if (header->width > limits.maxWidth || header->height > limits.maxHeight ||
            std::uint64_t{header->width} * header->height * 4 > limits.maxDecodedBytes)
            std::abort();
    }
    return 0;
}
