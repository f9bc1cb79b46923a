#pragma once
// The smaller levels of a texture, made on the CPU. A software GL (Mesa's llvmpipe) builds
// mipmaps by compiling and running blit shaders, which cost a whole start's budget for a few
// dozen pictures; averaging 2 x 2 blocks here costs about a millisecond for a 512 x 512 one and
// gives every GL the same levels.

#include "engine/render/image.h"

namespace bp {

// The next mip level: half the size in each direction (rounded down, at least 1), each pixel the
// average of the 2 x 2 block above it (a side already 1 wide averages the pair along the other).
// A side of odd length leaves out its last row or column, as the level sizes of GL do.
Image halfSize(const Image& image);

}  // namespace bp
