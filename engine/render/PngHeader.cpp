/*
 * Reads a picture's declared size from the fixed bytes at the start of a PNG file and compares it
 * with limits, so an oversized picture is turned down by its header alone. checkPngFile reads the
 * bytes, readPngHeader parses them into a PngHeader, and checkPngHeader tests the result. Failures
 * come back as text, and an empty string means the picture passed.
 */
#include "engine/render/PngHeader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its integers with the highest byte first, so the word is put together byte by byte,
// whatever the machine's own order: 00 00 04 00 gives 1024.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The depths the PNG format allows for each colour type.
bool validDepth(std::uint8_t type, std::uint8_t depth) {
    switch (type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

std::optional<PngHeader> readPngHeader(std::span<const std::uint8_t> bytes, std::string* error) {
    // The fixed offsets used below, up to bytes[25], lie inside these 33 bytes, so this test has
    // to come first.
    if (bytes.size() < kPngHeaderBytes) {
        refuse(error, "too short for a PNG header");
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        refuse(error, "no PNG signature");
        return std::nullopt;
    }
    // The first chunk must be IHDR, 13 bytes long.
    if (bigEndian(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
        refuse(error, "no IHDR chunk first");
        return std::nullopt;
    }
    PngHeader header;
    header.width = bigEndian(&bytes[16]);
    header.height = bigEndian(&bytes[20]);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    // The format allows 1 to 2^31 - 1 pixels a side.
    if (header.width == 0 || header.height == 0 || header.width > 0x7fffffffu || header.height > 0x7fffffffu) {
        refuse(error, "a width or height the format does not allow");
        return std::nullopt;
    }
    if (!validDepth(header.colourType, header.bitDepth)) {
        refuse(error, "a colour type and bit depth the format does not allow");
        return std::nullopt;
    }
    return header;
}

std::string checkPngHeader(const PngHeader& header, const PngLimits& limits) {
    const std::string size = std::to_string(header.width) + "x" + std::to_string(header.height);
    if (header.width > limits.maxWidth || header.height > limits.maxHeight)
        return "declares " + size + " pixels, more than " + std::to_string(limits.maxWidth) + "x" +
               std::to_string(limits.maxHeight);
    // Widened to 64 bits before multiplying, since a 32-bit product could wrap: 65536 x 65536
    // would become 0. A picture of 8192x8192 comes to 268435456 bytes, exactly the asset limit of
    // 256 << 20, and passes because only more is refused.
    const std::uint64_t bytes = std::uint64_t{header.width} * header.height * 4;
    if (bytes > limits.maxDecodedBytes)
        return "declares " + size + " pixels, " + std::to_string(bytes) + " bytes decoded, more than " +
               std::to_string(limits.maxDecodedBytes);
    return {};
}

std::string checkPngFile(const std::filesystem::path& file, const PngLimits& limits) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return std::string("cannot be read (") + std::strerror(errno) + ")";
    std::uint8_t bytes[kPngHeaderBytes];
    const size_t n = std::fread(bytes, 1, sizeof bytes, in.get());
    // A short file without a read error goes on to readPngHeader, which gives the reason.
    if (n < sizeof bytes && std::ferror(in.get())) return std::string("cannot be read (") + std::strerror(errno) + ")";
    std::string error;
    const auto header = readPngHeader(std::span(bytes, n), &error);
    if (!header) return "not a PNG (" + error + ")";
    return checkPngHeader(*header, limits);
}

}  // namespace engine
