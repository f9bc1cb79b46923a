/*
 * Turns CPU meshes, images and shader sources into GL objects on first use and hands the same
 * objects back afterwards. Entries are keyed by the CPU object's address, with a weak pointer to
 * notice when another object has taken that address, and meshes and images also carry the version
 * last uploaded. Programs pass through compile, which tries a warmed-up program, then a stored
 * binary, then the source. Alongside, it notes by GL id what was linked or uploaded, for
 * programName and textureShape. The GL context must be current throughout, including for clear,
 * which the destructor runs.
 */
#include "engine/render/gl_cache.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/mip_chain.h"

namespace bp {

namespace {

// The vertex stage of every full-screen pass: one triangle over the screen from gl_VertexID, with
// the screen's 0..1 coordinates in v_uv. A shader writes FULLSCREEN_TRIANGLE in its VERTEX section.
constexpr const char* kFullscreenTriangle =
    "#define FULLSCREEN_TRIANGLE out vec2 v_uv; void main() {"
    " vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));"
    " v_uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";

// Returns 0 with `log` filled on failure; otherwise the caller owns the shader and has to delete
// it.
GLuint compileStage(GLenum type, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void deleteMesh(GlMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  if (m.instancedVao) glDeleteVertexArrays(1, &m.instancedVao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = {};
}

// Interleaved: position 3, normal 3, uv 2, colour 4, from `g`'s buffers into the bound vertex array.
void meshAttributes(const GlMesh& g) {
  // The vertex array stores the index buffer binding itself, and each attribute pointer captures
  // the array buffer bound at that moment, so both come before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  const GLsizei stride = 12 * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t off = 0;
  // The offsets come to 0, 3, 6 and 8 floats, that is bytes 0, 12, 24 and 32 of a 48-byte vertex.
  // Indices 0 to 3 match the locations that compile binds by name.
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(off * sizeof(float)));
    off += static_cast<size_t>(sizes[a]);
  }
}

// The buffer names are made once and refilled on later versions, so an instanced vertex array
// built on them stays valid after a re-upload.
void uploadMesh(const Mesh& m, GlMesh& g) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Interleaved: position 3, normal 3, uv 2, colour 4.
  const size_t n = m.positions.size();
  std::vector<float> v;
  v.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    // Streams shorter than the positions are filled up: normal straight up, uv zero, colour white.
    const Vec3 nr = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
    const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    v.insert(v.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  // Bound before the index buffer, which would otherwise be attached to whatever vertex array was
  // current.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
  meshAttributes(g);
  // Unbound so that a later index buffer binding does not change this mesh.
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
}

}  // namespace

GlMesh& GlCache::mesh(const std::shared_ptr<Mesh>& m) {
  auto& e = meshes_[m.get()];
  // A new entry has an empty owner, which counts as expired, so first use and a reused address
  // take the same path. Version 0 stands for nothing uploaded, hence an object's own version must
  // not be 0.
  if (e.owner.expired() || e.owner.lock() != m) {
    e.owner = m;
    e.version = 0;
  }
  if (e.version != m->version) {
    uploadMesh(*m, e.gl);
    e.version = m->version;
  }
  return e.gl;
}

// `instanceVbo` and the callback matter only on the first call for a mesh; later ones return the
// stored array. It is left bound only when just made, so the caller binds it before drawing. The
// mesh must have been uploaded already.
GLuint GlCache::instancedVao(GlMesh& g, GLuint instanceVbo, void (*addInstanceAttributes)()) {
  if (!g.instancedVao) {
    glGenVertexArrays(1, &g.instancedVao);
    glBindVertexArray(g.instancedVao);
    meshAttributes(g);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    addInstanceAttributes();
  }
  return g.instancedVao;
}

// Leaves the texture bound to the active unit. Sampling is set on every call because it belongs to
// the texture object: the same image asked for with other settings changes it for both users.
GLuint GlCache::texture(const std::shared_ptr<const Image>& img, bool repeat, bool linear) {
  auto& e = textures_[img.get()];
  if (e.owner.expired() || e.owner.lock() != img) {
    e.owner = img;
    e.version = 0;
  }
  if (!e.gl) glGenTextures(1, &e.gl);
  glBindTexture(GL_TEXTURE_2D, e.gl);
  if (e.version != img->version) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    GLint mips = 0;
    // The levels below are averaged here, not by glGenerateMipmap (see mip_chain.h).
    Image level;
    // A 4x4 image adds 2x2 and 1x1, so `mips` ends at 2 and 3 levels are noted; a 1x1 image skips
    // the loop and has one.
    for (const Image* above = img.get(); above->width > 1 || above->height > 1; above = &level) {
      level = halfSize(*above);
      glTexImage2D(GL_TEXTURE_2D, ++mips, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    }
    e.version = img->version;
    shapes_[e.gl] = {GL_RGBA8, img->width, img->height, mips + 1};
  }
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  return e.gl;
}

// One bit a property, so equal keys mean equal sampling. A 256x100 image, repeated and linear,
// gives 1 + 2 + 4 + 16 = 23; the 8 is missing because 100 is no power of two.
uint64_t GlCache::samplingKey(const Image& img, bool repeat, bool linear) {
  auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  return (repeat ? 1u : 0u) | (linear ? 2u : 0u) | (pot(img.width) ? 4u : 0u) | (pot(img.height) ? 8u : 0u) |
         (img.width > 1 || img.height > 1 ? 16u : 0u);
}

// Affects only programs compiled after the call. A null `binaries_` is what makes compile skip
// loading and storing.
void GlCache::useProgramBinaries(const std::filesystem::path& folder) {
  binaries_ = std::make_unique<ProgramBinaryCache>(folder);
  if (!binaries_->usable()) {
    log_.write("renderer: the GL driver keeps no program binaries; shaders are compiled at every start");
    binaries_.reset();
  }
}

GlProgram GlCache::compile(const std::string& name, const std::string& source, const std::string& defines,
                           uint64_t drawState, bool& ok) {
  GlProgram p;
  std::string vlog, flog;
  const std::string head =
      "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n" + defines;
  const std::string vertex = head + "#define VERTEX 1\n" + kFullscreenTriangle + "#line 1\n" + source;
  const std::string fragment = head + "#define FRAGMENT 1\n#line 1\n" + source;
  // The defines are part of both texts, so each keyword variant hashes differently.
  const std::pair<uint64_t, uint64_t> named{ProgramBinaryCache::sourceHash(vertex, fragment), drawState};
  if (auto w = warmed_.find(named); w != warmed_.end()) {
    p.id = w->second;
    // Taking it out hands ownership to the caller; left in, dropWarmUp would delete a program in
    // use.
    warmed_.erase(w);
    names_[p.id] = named;
    ok = true;
    ++fromBinaries_;  // the warm-up linked it from the binary
    return p;
  }
  if (binaries_) {
    p.id = glCreateProgram();
    if (binaries_->load(p.id, vertex, fragment)) {
      names_[p.id] = named;
      ok = true;
      ++fromBinaries_;
      return p;
    }
    glDeleteProgram(p.id);  // a refused binary leaves nothing worth keeping
    // Without this a failed compile below would return the deleted id.
    p.id = 0;
  }
  ++compiled_;
  GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, vlog);
  GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment, flog);
  ok = vs && fs;
  if (ok) {
    p.id = glCreateProgram();
    // The hint and the attribute locations take effect only at linking, so they precede it.
    if (binaries_) glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glBindAttribLocation(p.id, 0, "a_position");
    glBindAttribLocation(p.id, 1, "a_normal");
    glBindAttribLocation(p.id, 2, "a_uv");
    glBindAttribLocation(p.id, 3, "a_color");
    glLinkProgram(p.id);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
      char buf[2048] = {};
      glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
      vlog = buf;
      glDeleteProgram(p.id);
      p.id = 0;
      ok = false;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (ok && binaries_) binaries_->store(p.id, vertex, fragment);
  if (ok) names_[p.id] = named;
  // The key leaves out the draw state, so a variant failing in several states is logged once.
  if (!ok && reported_.insert(name + defines).second) {
    std::string why = vlog.empty() ? flog : vlog;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\0')) why.pop_back();
    log_.write("shader '" + name + "' does not compile (" + why + "); drawing magenta");
  }
  return p;
}

// `enabled` is a sorted set, so equal sets give equal defines. Keywords the shader does not
// declare are dropped and make no extra variants.
GlProgram& GlCache::program(const std::shared_ptr<Shader>& shader, const std::set<std::string>& enabled,
                            std::span<const char* const> renderKeywords, uint64_t drawState) {
  std::string defines;
  for (const auto& k : enabled)
    if (shader->keywords.count(k)) defines += "#define " + k + " 1\n";
  for (const char* k : renderKeywords)
    if (shader->keywords.count(k) && !enabled.count(k)) defines += std::string("#define ") + k + " 1\n";
  auto& e = programs_[{shader.get(), defines, drawState}];
  if (e.owner.expired() || e.owner.lock() != shader) {
    // A fallback's id belongs to `builtins_` and is shared, so it is not deleted here.
    if (e.program.id && !e.program.fallback) glDeleteProgram(e.program.id);
    e = {};
    e.owner = shader;
    bool ok = false;
    e.program = compile(shader->name, shader->source, defines, drawState, ok);
    // The magenta copy is stored in the entry, so a broken variant is not compiled again at each
    // draw.
    if (!ok) {
      e.program = builtin("magenta", Shader::magenta()->source.c_str());
      e.program.fallback = true;
    }
  }
  return e.program;
}

// Found by name and draw state alone, so one name must always come with the same source and
// defines.
GlProgram& GlCache::builtin(const std::string& name, const char* source, const std::string& defines,
                            uint64_t drawState) {
  auto it = builtins_.find({name, drawState});
  if (it != builtins_.end()) return it->second;
  bool ok = false;
  auto p = compile(name, source, defines, drawState, ok);
  return builtins_[{name, drawState}] = std::move(p);
}

void GlCache::adoptWarmUp(std::map<std::pair<uint64_t, uint64_t>, GLuint> programs) {
  // The earlier set goes first, as overwriting the map would lose its ids undeleted.
  dropWarmUp();
  warmed_ = std::move(programs);
}

void GlCache::dropWarmUp() {
  for (auto& [k, id] : warmed_) glDeleteProgram(id);
  warmed_.clear();
}

std::optional<std::pair<uint64_t, uint64_t>> GlCache::programName(GLuint id) const {
  auto it = names_.find(id);
  if (it == names_.end()) return std::nullopt;
  return it->second;
}

const TextureShape* GlCache::textureShape(GLuint id) const {
  auto it = shapes_.find(id);
  return it == shapes_.end() ? nullptr : &it->second;
}

void GlCache::purge() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      deleteMesh(it->second.gl);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      // GL may give a deleted id to a new texture, which must not inherit this shape.
      shapes_.erase(it->second.gl);
      glDeleteTextures(1, &it->second.gl);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->second.owner.expired()) {
      if (!it->second.program.fallback) glDeleteProgram(it->second.program.id);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
}

// Fallback entries are skipped because the magenta program is deleted once, through `builtins_`.
// Shapes noted from outside are forgotten too, while the binary cache, the reported failures and
// the counters stay.
void GlCache::clear() {
  for (auto& [k, e] : meshes_) deleteMesh(e.gl);
  for (auto& [k, e] : textures_) glDeleteTextures(1, &e.gl);
  for (auto& [k, e] : programs_)
    if (!e.program.fallback) glDeleteProgram(e.program.id);
  for (auto& [k, p] : builtins_) glDeleteProgram(p.id);
  dropWarmUp();
  meshes_.clear();
  textures_.clear();
  names_.clear();
  shapes_.clear();
  programs_.clear();
  builtins_.clear();
}

}  // namespace bp
