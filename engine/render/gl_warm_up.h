#pragma once
// The first frame's draw states drawn ahead, on the GL worker while the first scene loads: each
// program of a FirstFrameRecord is linked from its kept binary and drawn once in each state the
// record lists, a triangle into small targets of the same formats with small textures of the same
// formats and sampling, so that a software GL has built its machine code for every state of the
// first frame before the main thread draws it. The program objects go to the renderer
// (GlCache::adoptWarmUp): the code belongs to them. Internal to the renderer (includes GL).
//
// A draw it cannot repeat (no binary, an unknown format) is left out; what it draws is never
// seen, and it leaves the context's state as a new context has it.

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/first_frame_record.h"
#include "engine/render/program_binary_cache.h"

namespace bp {

struct WarmedUp {
  std::map<std::pair<uint64_t, uint64_t>, GLuint> programs;  // by source hash and draw state
  std::vector<DrawnState> drawn;  // the record's states that were drawn
};

WarmedUp warmUp(const FirstFrameRecord& record, ProgramBinaryCache& binaries);

}  // namespace bp
