/*
 * Draws one triangle for each recorded state it can repeat, using a small set of throwaway GL
 * objects. For each state, warmUp finds or loads the program, then asks Scratch for a framebuffer,
 * textures and a vertex array that match, sets the fixed-function state and draws. Scratch keeps
 * what it makes in maps, so states that agree on a key share one object. After the last draw the
 * sampler units, the context state and the viewport are put back, and the scratch objects are
 * deleted. The whole run needs the same GL context current on the calling thread.
 */
#include "engine/render/gl_warm_up.h"

#include <tuple>
#include <vector>

namespace bp {

namespace {

constexpr GLsizei kSide = 4;  // of the targets drawn into
constexpr GLsizeiptr kVertexBytes = 8192;  // covers three vertices of any layout a record allows


// Objects are made on first use and live until release(). There is no destructor to delete them,
// so release() has to be called while the context is still current.
struct Scratch {
  std::map<std::tuple<bool, GLint, GLint>, GLuint> targets;  // colour, depth bits, samples
  std::vector<GLuint> renderbuffers;
  std::map<std::tuple<GLint, GLsizei, GLsizei, bool>, GLuint> textures;  // format, sides, levels
  std::map<std::vector<std::tuple<GLint, GLint, GLint, GLint, GLint, GLint, GLint>>, GLuint> layouts;
  GLuint vertices = 0, indices = 0;

  // Returns 0 when the driver finds the combination incomplete. That 0 is kept in the map too, so
  // later draws with the same key are passed over without another try. Colour counts only as
  // present or absent: red 8, depth 24, samples 4 gives the key (true, 24, 4), and red 5 would
  // share it.
  GLuint target(const DrawnState& d) {
    const bool color = d.red > 0;
    const auto key = std::make_tuple(color, d.depth, d.samples);
    if (auto it = targets.find(key); it != targets.end()) return it->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    auto storage = [&](GLenum format, GLenum point) {
      GLuint rb = 0;
      glGenRenderbuffers(1, &rb);
      glBindRenderbuffer(GL_RENDERBUFFER, rb);
      // Sample counts of 0 and 1 both ask for plain single-sample storage.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples > 1 ? d.samples : 0, format, kSide, kSide);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, rb);
      renderbuffers.push_back(rb);
    };
    if (color) storage(GL_RGBA8, GL_COLOR_ATTACHMENT0);
    if (d.depth) storage(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    const GLenum buffer = color ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    glDrawBuffers(1, &buffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &fbo);
      fbo = 0;
    }
    targets[key] = fbo;
    return fbo;
  }

  // Binds to whichever texture unit is active, so the caller selects the unit first.
  GLuint texture(const SampledTexture& t) {
    const GLsizei w = sideKind(t.width), h = sideKind(t.height);
    const auto key = std::make_tuple(t.format, w, h, t.levels > 1);
    auto it = textures.find(key);
    if (it == textures.end()) {
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      const bool depth = t.format == GL_DEPTH_COMPONENT24;
      // A mipmapped texture needs its whole chain down to 1 x 1, or it samples as incomplete.
      // Sides 4 and 2 give 4 x 2, 2 x 1 and 1 x 1; a side that has reached 1 stays there.
      for (GLint level = 0, lw = w, lh = h;; ++level, lw = std::max(1, lw / 2), lh = std::max(1, lh / 2)) {
        glTexImage2D(GL_TEXTURE_2D, level, t.format, lw, lh, 0, depth ? GL_DEPTH_COMPONENT : GL_RGBA,
                     depth ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE, nullptr);
        if (t.levels <= 1 || (lw == 1 && lh == 1)) break;
      }
      it = textures.emplace(key, id).first;
    }
    // Wrap, filters and compare mode are not part of the key, so they are set on a cached texture
    // as well: an earlier draw may have left others on it.
    glBindTexture(GL_TEXTURE_2D, it->second);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, t.compareMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, t.compareFunc);
    return it->second;
  }

  // The key follows the order of the attributes, so the same set listed in another order makes a
  // second vertex array. A cached one is returned without being bound.
  GLuint layout(const std::vector<VertexAttrib>& attribs) {
    std::vector<std::tuple<GLint, GLint, GLint, GLint, GLint, GLint, GLint>> key;
    for (const VertexAttrib& a : attribs) key.emplace_back(a.index, a.size, a.type, a.normalized, a.stride, a.offset, a.divisor);
    if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    // Both buffers are generated together, so testing one is enough. All layouts share them.
    if (!vertices) {
      glGenBuffers(1, &vertices);
      glBindBuffer(GL_ARRAY_BUFFER, vertices);
      const std::vector<char> zeros(kVertexBytes, 0);
      glBufferData(GL_ARRAY_BUFFER, kVertexBytes, zeros.data(), GL_STATIC_DRAW);
      glGenBuffers(1, &indices);
    }
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    // The element buffer binding belongs to the vertex array, so it has to come after
    // glBindVertexArray. The array buffer is different: each glVertexAttribPointer call below
    // captures the one bound at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    const GLuint first[3] = {0, 1, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof first, first, GL_STATIC_DRAW);
    for (const VertexAttrib& a : attribs) {
      const auto index = static_cast<GLuint>(a.index);
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, a.size, static_cast<GLenum>(a.type), a.normalized ? GL_TRUE : GL_FALSE, a.stride,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset)));
      glVertexAttribDivisor(index, static_cast<GLuint>(a.divisor));
    }
    layouts[key] = vao;
    return vao;
  }

  // GL ignores the name 0 in deletes, so failed targets and buffers that were never generated need
  // no test. The programs are not touched here; they leave with the result.
  void release() {
    for (auto& [k, fbo] : targets) glDeleteFramebuffers(1, &fbo);
    for (GLuint rb : renderbuffers) glDeleteRenderbuffers(1, &rb);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t);
    for (auto& [k, vao] : layouts) glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }
};

void setEnabled(GLenum what, GLint on) {
  if (on) glEnable(what);
  else glDisable(what);
}

// Sets every one of these states on each call, so nothing carries over from the draw before.
void applyState(const DrawnState& d) {
  setEnabled(GL_BLEND, d.blend);
  glBlendFuncSeparate(static_cast<GLenum>(d.blendSrcRgb), static_cast<GLenum>(d.blendDstRgb),
                      static_cast<GLenum>(d.blendSrcAlpha), static_cast<GLenum>(d.blendDstAlpha));
  glBlendEquationSeparate(static_cast<GLenum>(d.blendEqRgb), static_cast<GLenum>(d.blendEqAlpha));
  // Bit 0 is red, 1 green, 2 blue and 3 alpha: a mask of 7 writes the colour and leaves alpha
  // alone.
  glColorMask(d.colorMask & 1, (d.colorMask >> 1) & 1, (d.colorMask >> 2) & 1, (d.colorMask >> 3) & 1);
  setEnabled(GL_DEPTH_TEST, d.depthTest);
  glDepthFunc(static_cast<GLenum>(d.depthFunc));
  glDepthMask(d.depthMask ? GL_TRUE : GL_FALSE);
  setEnabled(GL_CULL_FACE, d.cull);
  glCullFace(static_cast<GLenum>(d.cullMode));
  glFrontFace(static_cast<GLenum>(d.frontFace));
  setEnabled(GL_DITHER, d.dither);
  setEnabled(GL_POLYGON_OFFSET_FILL, d.polygonOffset);
  glPolygonOffset(d.offsetFactor, d.offsetUnits);
}

// Back to the state of a new context, which the renderer's set-up expects.
void resetState() {
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // Dithering is the one capability here that a new context has switched on.
  glEnable(GL_DITHER);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0, 0);
  for (GLuint unit = 0; unit < 16; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // The loop ends with unit 15 active, while a new context starts on unit 0.
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

}  // namespace

WarmedUp warmUp(const FirstFrameRecord& record, ProgramBinaryCache& binaries) {
  WarmedUp out;
  auto& programs = out.programs;
  std::map<std::pair<uint64_t, uint64_t>, bool> refused;
  // Sampler units as linked, put back afterwards: the renderer sets those it uses before each draw.
  std::map<std::pair<GLuint, GLint>, GLint> units;
  Scratch scratch;
  GLint viewport[4] = {};
  // A context's first viewport follows its window and has no fixed default, so it is saved here,
  // not left to resetState().
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (const DrawnState& d : record.draws) {
    // Programs are kept per source and draw state: one source recorded with two draw states is
    // loaded into two program objects.
    const std::pair<uint64_t, uint64_t> name{d.source, d.drawState};
    if (refused.count(name)) continue;
    auto found = programs.find(name);
    if (found == programs.end()) {
      const GLuint id = glCreateProgram();
      if (!binaries.load(id, d.source)) {
        glDeleteProgram(id);
        // Remembered so that later states with this name do not try the load again.
        refused[name] = true;
        continue;
      }
      found = programs.emplace(name, id).first;
    }
    const GLuint program = found->second;
    const GLuint fbo = scratch.target(d);
    // The program stays in the result even if none of its states found a target.
    if (!fbo) continue;
    glUseProgram(program);
    for (const SampledTexture& t : d.textures) {
      const GLint location = glGetUniformLocation(program, t.uniform.c_str());
      if (location < 0) continue;
      // Only the first visit reads the unit, before it is overwritten. If a sampler starts at 0
      // and two draws set it to 3 and then 5, the map still holds 0.
      if (auto [it, added] = units.try_emplace({program, location}, 0); added) glGetUniformiv(program, location, &it->second);
      glUniform1i(location, t.unit);
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.unit));
      if (t.format) scratch.texture(t);
      else glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(scratch.layout(d.attribs));
    // Bound again here because target() binds only a framebuffer it has just made, not a cached
    // one.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kSide, kSide);
    applyState(d);
    switch (d.kind) {
      case DrawKind::Arrays: glDrawArrays(GL_TRIANGLES, 0, 3); break;
      case DrawKind::Elements: glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr); break;
      case DrawKind::ElementsInstanced: glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1); break;
    }
    out.drawn.push_back(d);
  }
  // Returns only once the queued draws are complete, so their work does not run on into the first
  // frame.
  glFinish();
  for (const auto& [at, unit] : units) {
    // glUniform1i writes to the program in use, so each program is made current before its sampler
    // is restored.
    glUseProgram(at.first);
    glUniform1i(at.second, unit);
  }
  resetState();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  scratch.release();
  // What a draw refused (a state the driver lacks) stays here, not in the renderer's checks.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return out;
}

}  // namespace bp
