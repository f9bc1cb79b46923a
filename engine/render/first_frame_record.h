#pragma once
// What the first frame drew, kept with the program binaries' cache so that the next start can
// draw the same states ahead on the GL worker (gl_warm_up.h): a software GL builds machine code
// for each program in each state it is drawn in (blending, depth, the targets' formats, the
// vertex layout, the textures' formats and sampling), at the first draw in that state. A draw of
// no vertices builds nothing and is not noted. Internal to the renderer (includes GL).
//
// One line a draw state, in the order first drawn; a program is named by the hash of its sources
// (ProgramBinaryCache::sourceHash) and the renderer's draw state key. A file that is damaged, of
// another version or for another driver is ignored whole, a line that does not read as a draw of
// known formats and states is left out: a record only ever costs or saves the warm-up.

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_targets.h"

namespace bp {

class GlCache;

enum class DrawKind : GLint { Arrays = 0, Elements = 1, ElementsInstanced = 2 };

// A texture as the driver builds it into a shader's code: its format, power-of-two sides, whether
// it has levels below the first, and how it is sampled. Sides and levels are kept only as far as
// that goes (sideKind, levelKind), so that textures which differ in nothing else make one state.
struct SampledTexture {
  std::string uniform;
  GLint unit = 0;
  GLint format = 0;  // GL_RGBA8, GL_DEPTH_COMPONENT24, or 0: nothing known bound
  GLint width = 0, height = 0, levels = 0;
  GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0, compareMode = 0, compareFunc = 0;
  bool operator==(const SampledTexture&) const = default;
};

// The smallest side of the same kind as `n`: one, a power of two or neither (1, 2, 3).
constexpr GLint sideKind(GLint n) { return n <= 1 ? 1 : (n & (n - 1)) == 0 ? 2 : 3; }
// One level, or levels below it (1, 2).
constexpr GLint levelKind(GLint levels) { return levels > 1 ? 2 : 1; }

struct VertexAttrib {
  GLint index = 0, size = 0, type = 0, normalized = 0, stride = 0, offset = 0, divisor = 0;
  bool operator==(const VertexAttrib&) const = default;
};

struct DrawnState {
  uint64_t source = 0, drawState = 0;
  DrawKind kind = DrawKind::Arrays;
  // The draw framebuffer: colour bits (0 0 0 0: none), depth bits and samples.
  GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, samples = 0;
  GLint blend = 0, blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEqRgb = 0, blendEqAlpha = 0;
  GLint colorMask = 0;  // bits r g b a
  GLint depthTest = 0, depthFunc = 0, depthMask = 0, cull = 0, cullMode = 0, frontFace = 0, dither = 0;
  GLint polygonOffset = 0;
  float offsetFactor = 0, offsetUnits = 0;
  std::vector<VertexAttrib> attribs;
  std::vector<SampledTexture> textures;
  bool operator==(const DrawnState&) const = default;
};

struct FirstFrameRecord {
  uint64_t driver = 0;  // ProgramBinaryCache::driverHash
  TargetRequest targets;
  std::vector<DrawnState> draws;

  std::string text() const;
  // nullopt for a text that is not a record for `driver`; draws that do not read are left out.
  static std::optional<FirstFrameRecord> parse(const std::string& text, uint64_t driver);
  static std::optional<FirstFrameRecord> read(const std::filesystem::path& file, uint64_t driver);
  // Whole or not at all: under a temporary name, then renamed.
  bool write(const std::filesystem::path& file) const;
};

// Notes the GL state of each draw of a frame, each state once.
class FrameRecorder {
 public:
  // Before a draw of `kind` with the program, framebuffer, vertex array and textures bound.
  void note(DrawKind kind, const GlCache& cache);
  std::vector<DrawnState> draws;

 private:
  std::unordered_map<GLuint, std::vector<std::pair<std::string, GLint>>> samplers_;  // by program
  std::unordered_map<GLuint, std::vector<VertexAttrib>> layouts_;  // by vertex array
};

}  // namespace bp
