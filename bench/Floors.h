#pragma once
// Floors for the compositor's figures, measured in the same run as what they judge:
// - a memcpy of the frame: nothing that writes every pixel of a frame can beat it;
// - the best plain source-over blend the machine offers (AVX2 when the CPU has it, chosen at
//   run time, SSE2 otherwise) of given rectangles, with no transform at all;
// - the same-work floor of a turned sprite: as many bilinear samples blended over as it covers,
//   upright, through pixman's SIMD scaled-bilinear loop.

#include <cstdint>
#include <vector>

namespace bench {

// A picture blended into the frame at (x, y), as w x h pixels of `pixels` (rows of w).
struct Blit {
    const std::uint32_t* pixels;
    int w, h, x, y;
};

// Milliseconds, the median of repeated runs.
double memcpyFloorMs(int width, int height);
double blendFloorMs(int width, int height, const std::vector<Blit>& blits);
// `samples`: for each turned sprite, the source picture (side x side) and the frame pixels it covers.
struct Samples {
    const std::uint32_t* pixels;
    int side;
    long covered;
};
double bilinearFloorMs(int width, int height, const std::vector<Samples>& sprites);
// "avx2" or "sse2": the blend the floor used.
const char* blendFloorKind();

}  // namespace bench
