#pragma once
// Depends on: none.
//
// The PNG header check: the size a PNG file declares (its signature and IHDR chunk, the first
// 33 bytes), read without decoding, and checked against limits before any pixel memory is
// taken. Downloaded pictures are held to the panels' limit; asset pictures to a larger one.
// Safe on any thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct PngHeader {
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
};

struct PngLimits {
    std::uint32_t maxWidth = 0;         // pixels
    std::uint32_t maxHeight = 0;        // pixels
    std::uint64_t maxDecodedBytes = 0;  // width x height x 4 (the decoded picture's memory)
};

// Pictures of the assets.
inline constexpr PngLimits kAssetPictureLimits{8192, 8192, 256ull << 20};
// Pictures from the promotion server: larger than any panel shows, far below what costs a
// phone its memory.
inline constexpr PngLimits kDownloadedPictureLimits{2048, 2048, 16ull << 20};

// The bytes at which every PNG header is complete.
inline constexpr std::size_t kPngHeaderBytes = 33;

// Reads the header from the first bytes of a file (kPngHeaderBytes suffice); nothing when
// they do not start a PNG, with the reason in `error`.
std::optional<PngHeader> readPngHeader(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// "" when the declared size is within `limits`; otherwise why not ("declares 8192x8192
// pixels, more than 2048x2048").
std::string checkPngHeader(const PngHeader& header, const PngLimits& limits);
// Reads the file's header and checks it: "" when the file may be decoded, otherwise why not
// (including the system's reason when the file cannot be read).
std::string checkPngFile(const std::filesystem::path& file, const PngLimits& limits);

}  // namespace engine
