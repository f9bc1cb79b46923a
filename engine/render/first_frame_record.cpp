/*
 * Keeps the distinct kinds of draw a frame made, as text that a later run can read back to warm up
 * its programs. FrameRecorder::note() reads the current GL state into a DrawnState and adds it to
 * the list; FirstFrameRecord turns such a list into lines and back. Both ways in pass through
 * drawable(), so a state outside its limits is neither recorded nor accepted from a file.
 * writeDraw() and readDraw() must name the fields in the same order, because values are told apart
 * by position alone.
 */
#include "engine/render/first_frame_record.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "engine/core/whole_file.h"
#include "engine/render/gl_cache.h"

namespace bp {

namespace fs = std::filesystem;

namespace {

// Compared with the whole first line. A change to the layout of the lines below needs a new text
// here, or older files would be read with their values in the wrong fields.
constexpr const char* kHeader = "first-frame 1";
// Far above a real record; a bigger file is not one.
constexpr uintmax_t kMaxFileBytes = 1u << 20;

bool oneOf(GLint v, std::initializer_list<GLint> allowed) {
  return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}
bool within(GLint v, GLint lo, GLint hi) { return v >= lo && v <= hi; }

// Factors that use the constant blend colour are left out: the record has no field for that
// colour, so such a draw could not be repeated.
const std::initializer_list<GLint> kBlendFactors = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR,
                                                     GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                                     GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
const std::initializer_list<GLint> kEquations = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
const std::initializer_list<GLint> kCompare = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const std::initializer_list<GLint> kWraps = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
// The filters allowed for minification. Magnification has no mipmap forms, so drawable() checks it
// against the first two only.
const std::initializer_list<GLint> kFilters = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                               GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};

// Brackets and dots are allowed because GL names array elements and struct members like `maps[0]`
// or `light.map`. Spaces must stay out, since the name is one word of a space-separated line.
bool identifier(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '[' && c != ']' && c != '.') return false;
  return true;
}

// Only what the warm-up can draw again exactly: the renderer's own formats, sane layouts.
bool drawable(const DrawnState& d) {
  // Colour is either 8 bits in all four channels or absent. Absent colour needs a depth buffer, as
  // in a shadow pass: 0 0 0 0 with depth 24 passes, with depth 0 it fails.
  const bool color = d.red == 8 && d.green == 8 && d.blue == 8 && d.alpha == 8;
  const bool noColor = d.red == 0 && d.green == 0 && d.blue == 0 && d.alpha == 0;
  if (!(color || noColor) || !oneOf(d.depth, {0, 24}) || (noColor && d.depth == 0) || !within(d.samples, 0, 16)) return false;
  // The kind comes from the file as a plain number cast to DrawKind, so this is where an unknown
  // one is caught. The colour mask has four bits, hence 0 to 15.
  if (!within(static_cast<GLint>(d.kind), 0, 2) || !within(d.blend, 0, 1) || !within(d.colorMask, 0, 15)) return false;
  for (GLint f : {d.blendSrcRgb, d.blendDstRgb, d.blendSrcAlpha, d.blendDstAlpha})
    if (!oneOf(f, kBlendFactors)) return false;
  if (!oneOf(d.blendEqRgb, kEquations) || !oneOf(d.blendEqAlpha, kEquations)) return false;
  if (!within(d.depthTest, 0, 1) || !oneOf(d.depthFunc, kCompare) || !within(d.depthMask, 0, 1)) return false;
  if (!within(d.cull, 0, 1) || !oneOf(d.cullMode, {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK})) return false;
  if (!oneOf(d.frontFace, {GL_CW, GL_CCW}) || !within(d.dither, 0, 1) || !within(d.polygonOffset, 0, 1)) return false;
  // Written as a negated "in range" so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(d.offsetFactor >= -1e6f && d.offsetFactor <= 1e6f && d.offsetUnits >= -1e6f && d.offsetUnits <= 1e6f)) return false;
  if (d.attribs.size() > 16 || d.textures.size() > 16) return false;
  // Attributes are floats only, one to four components each. A stride of 0 is GL's way of saying
  // tightly packed, and a divisor of 1 advances once per instance.
  for (const VertexAttrib& a : d.attribs)
    if (!within(a.index, 0, 15) || !within(a.size, 1, 4) || a.type != GL_FLOAT || !within(a.normalized, 0, 1) ||
        !within(a.stride, 0, 2048) || !within(a.offset, 0, 2048) || !within(a.divisor, 0, 1))
      return false;
  for (const SampledTexture& t : d.textures) {
    if (!identifier(t.uniform) || !within(t.unit, 0, 15) || !oneOf(t.format, {0, GL_RGBA8, GL_DEPTH_COMPONENT24})) return false;
    // Format 0 stands for a sampler with no texture the cache knows, so there is no shape or
    // sampling state to check.
    if (t.format == 0) continue;
    if (!within(t.width, 1, 1 << 15) || !within(t.height, 1, 1 << 15) || !within(t.levels, 1, 16)) return false;
    if (!oneOf(t.wrapS, kWraps) || !oneOf(t.wrapT, kWraps) || !oneOf(t.minFilter, kFilters) ||
        !oneOf(t.magFilter, {GL_NEAREST, GL_LINEAR}) || !oneOf(t.compareMode, {GL_NONE, GL_COMPARE_REF_TO_TEXTURE}) ||
        !oneOf(t.compareFunc, kCompare))
      return false;
  }
  return true;
}

// Writes one draw as one line: the two program keys in hex, the kind, the fixed state, then the
// attributes and textures, each list led by its label and count so that readDraw() knows how many
// values follow.
void writeDraw(std::ostream& o, const DrawnState& d) {
  // The text takes 38 characters: "draw ", 16 hex digits, a space and 16 more.
  char head[64];
  std::snprintf(head, sizeof head, "draw %016llx %016llx", static_cast<unsigned long long>(d.source),
                static_cast<unsigned long long>(d.drawState));
  o << head << ' ' << static_cast<GLint>(d.kind);
  for (GLint v : {d.red, d.green, d.blue, d.alpha, d.depth, d.samples, d.blend, d.blendSrcRgb, d.blendDstRgb,
                  d.blendSrcAlpha, d.blendDstAlpha, d.blendEqRgb, d.blendEqAlpha, d.colorMask, d.depthTest, d.depthFunc,
                  d.depthMask, d.cull, d.cullMode, d.frontFace, d.dither, d.polygonOffset})
    o << ' ' << v;
  char floats[64];
  // Nine significant digits are enough for a float to come back as exactly the same value, which
  // matters because draws are compared for equality.
  std::snprintf(floats, sizeof floats, " %.9g %.9g", static_cast<double>(d.offsetFactor), static_cast<double>(d.offsetUnits));
  o << floats << " attribs " << d.attribs.size();
  for (const VertexAttrib& a : d.attribs)
    for (GLint v : {a.index, a.size, a.type, a.normalized, a.stride, a.offset, a.divisor}) o << ' ' << v;
  o << " textures " << d.textures.size();
  for (const SampledTexture& t : d.textures) {
    o << ' ' << t.uniform;
    for (GLint v : {t.unit, t.format, t.width, t.height, t.levels, t.wrapS, t.wrapT, t.minFilter, t.magFilter,
                    t.compareMode, t.compareFunc})
      o << ' ' << v;
  }
  o << '\n';
}

// Reads a line of writeDraw() and gives nullopt for one that is malformed, cut short, too long or
// outside drawable(). A failed extraction leaves the stream failed, so the values are read in bulk
// and the stream is tested only at the points where it matters.
std::optional<DrawnState> readDraw(const std::string& line) {
  std::istringstream in(line);
  DrawnState d;
  std::string word, source, state, label;
  GLint kind = -1;
  in >> word >> source >> state >> kind;
  // Both keys are padded to 16 digits when written, so any other length marks a damaged line.
  if (word != "draw" || source.size() != 16 || state.size() != 16) return std::nullopt;
  char* end = nullptr;
  d.source = std::strtoull(source.c_str(), &end, 16);
  // strtoull() stops at the first character it cannot use; anything but the terminator there means
  // the key is not wholly a number.
  if (*end) return std::nullopt;
  d.drawState = std::strtoull(state.c_str(), &end, 16);
  if (*end) return std::nullopt;
  d.kind = static_cast<DrawKind>(kind);
  for (GLint* v : {&d.red, &d.green, &d.blue, &d.alpha, &d.depth, &d.samples, &d.blend, &d.blendSrcRgb, &d.blendDstRgb,
                   &d.blendSrcAlpha, &d.blendDstAlpha, &d.blendEqRgb, &d.blendEqAlpha, &d.colorMask, &d.depthTest,
                   &d.depthFunc, &d.depthMask, &d.cull, &d.cullMode, &d.frontFace, &d.dither, &d.polygonOffset})
    in >> *v;
  in >> d.offsetFactor >> d.offsetUnits;
  size_t n = 0;
  in >> label >> n;
  // The count is checked before the resize, so a damaged number cannot ask for a huge allocation.
  if (!in || label != "attribs" || n > 16) return std::nullopt;
  d.attribs.resize(n);
  for (VertexAttrib& a : d.attribs)
    for (GLint* v : {&a.index, &a.size, &a.type, &a.normalized, &a.stride, &a.offset, &a.divisor}) in >> *v;
  in >> label >> n;
  if (!in || label != "textures" || n > 16) return std::nullopt;
  d.textures.resize(n);
  for (SampledTexture& t : d.textures) {
    in >> t.uniform;
    for (GLint* v : {&t.unit, &t.format, &t.width, &t.height, &t.levels, &t.wrapS, &t.wrapT, &t.minFilter, &t.magFilter,
                     &t.compareMode, &t.compareFunc})
      in >> *v;
  }
  if (!in || (in >> word)) return std::nullopt;  // short, or more than a draw
  if (!drawable(d)) return std::nullopt;
  return d;
}

}  // namespace

// Header, driver, targets, then a line per draw: the order parse() expects. The driver is
// zero-padded to 16 hex digits because parse() compares that line as text.
std::string FirstFrameRecord::text() const {
  std::ostringstream o;
  char driverLine[64];
  std::snprintf(driverLine, sizeof driverLine, "driver %016llx\n", static_cast<unsigned long long>(driver));
  o << kHeader << '\n' << driverLine;
  o << "targets " << targets.width << ' ' << targets.height << ' ' << targets.renderHeight << ' ' << targets.level << '\n';
  for (const DrawnState& d : draws) writeDraw(o, d);
  return o.str();
}

// A wrong header, driver or targets line rejects the whole record, since the draws mean nothing
// without them. A bad draw line costs only that draw.
std::optional<FirstFrameRecord> FirstFrameRecord::parse(const std::string& text, uint64_t driver) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  FirstFrameRecord r;
  char driverLine[64];
  // The expected line is built and compared whole, so a driver of 0x2a matches only "driver
  // 000000000000002a". A record made under another driver is refused here.
  std::snprintf(driverLine, sizeof driverLine, "driver %016llx", static_cast<unsigned long long>(driver));
  if (!std::getline(in, line) || line != driverLine) return std::nullopt;
  r.driver = driver;
  std::string word;
  if (!std::getline(in, line)) return std::nullopt;
  std::istringstream t(line);
  t >> word >> r.targets.width >> r.targets.height >> r.targets.renderHeight >> r.targets.level;
  // Sides go from 1 to 32768. The render height may also be 0, and the level runs from 0 to 5.
  if (!t || word != "targets" || !within(r.targets.width, 1, 1 << 15) || !within(r.targets.height, 1, 1 << 15) ||
      !within(r.targets.renderHeight, 0, 1 << 15) || !within(r.targets.level, 0, 5))
    return std::nullopt;
  // An unreadable line is skipped and the rest still count, so a record may come back with fewer
  // draws than it has lines, or none.
  while (std::getline(in, line))
    if (auto d = readDraw(line)) r.draws.push_back(std::move(*d));
  return r;
}

std::optional<FirstFrameRecord> FirstFrameRecord::read(const fs::path& file, uint64_t driver) {
  const std::optional<std::string> text = readWholeFile(file, kMaxFileBytes);
  if (!text) return std::nullopt;
  return parse(*text, driver);
}

bool FirstFrameRecord::write(const fs::path& file) const { return writeWholeFile(file, text()); }

namespace {

GLint getInt(GLenum what) {
  // Starts at 0 because glGetIntegerv() leaves the value untouched when it fails.
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

}  // namespace

// Must run with the context current and the draw's program, framebuffer, vertex array and textures
// still bound, because everything is read back from GL. The only state it changes is the active
// texture unit, which it restores.
void FrameRecorder::note(DrawKind kind, const GlCache& cache) {
  const GLuint program = static_cast<GLuint>(getInt(GL_CURRENT_PROGRAM));
  const auto name = cache.programName(program);
  if (!name) return;  // not one the cache made: nothing to warm it up with
  DrawnState d;
  d.source = name->first;
  d.drawState = name->second;
  d.kind = kind;

  const GLint fbo = getInt(GL_DRAW_FRAMEBUFFER_BINDING);
  if (fbo == 0) return;  // a window's own buffer: not what the warm-up draws into
  // The attachment's type is asked for first, since asking for the size of an absent one is a GL
  // error. An absent attachment gives 0 bits, which drawable() takes to mean "none".
  auto attachment = [](GLenum point, GLenum what) {
    GLint type = GL_NONE, v = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, what, &v);
    return v;
  };
  GLint drawBuffer = GL_NONE;
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
  // A pass that writes no colour has its draw buffer set to GL_NONE; the colour sizes then keep
  // their defaults even if a colour texture is attached.
  if (drawBuffer == GL_COLOR_ATTACHMENT0) {
    d.red = attachment(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
    d.green = attachment(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
    d.blue = attachment(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
    d.alpha = attachment(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  }
  d.depth = attachment(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  d.samples = getInt(GL_SAMPLES);

  for (auto [v, what] : {std::pair{&d.blend, GL_BLEND}, {&d.depthTest, GL_DEPTH_TEST}, {&d.cull, GL_CULL_FACE},
                         {&d.dither, GL_DITHER}, {&d.polygonOffset, GL_POLYGON_OFFSET_FILL}})
    *v = glIsEnabled(what);
  for (auto [v, what] : {std::pair{&d.blendSrcRgb, GL_BLEND_SRC_RGB}, {&d.blendDstRgb, GL_BLEND_DST_RGB},
                         {&d.blendSrcAlpha, GL_BLEND_SRC_ALPHA}, {&d.blendDstAlpha, GL_BLEND_DST_ALPHA},
                         {&d.blendEqRgb, GL_BLEND_EQUATION_RGB}, {&d.blendEqAlpha, GL_BLEND_EQUATION_ALPHA},
                         {&d.depthFunc, GL_DEPTH_FUNC}, {&d.depthMask, GL_DEPTH_WRITEMASK},
                         {&d.cullMode, GL_CULL_FACE_MODE}, {&d.frontFace, GL_FRONT_FACE}})
    *v = getInt(what);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  // One bit per channel, red lowest: writing colour but not alpha gives 1 + 2 + 4 = 7.
  d.colorMask = (mask[0] ? 1 : 0) | (mask[1] ? 2 : 0) | (mask[2] ? 4 : 0) | (mask[3] ? 8 : 0);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &d.offsetFactor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &d.offsetUnits);

  const GLuint vao = static_cast<GLuint>(getInt(GL_VERTEX_ARRAY_BINDING));
  // An attribute layout is read once per vertex array and reused, which spares a round of GL
  // queries on every draw. It relies on a vertex array keeping its layout after its first draw.
  auto layout = layouts_.find(vao);
  if (layout == layouts_.end()) {
    std::vector<VertexAttrib> attribs;
    // Sixteen is also the limit drawable() sets on the list and its indices, so looking further
    // would only find layouts it refuses.
    const GLint count = std::min(getInt(GL_MAX_VERTEX_ATTRIBS), 16);
    for (GLint i = 0; i < count; ++i) {
      GLint on = 0;
      glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
      if (!on) continue;
      VertexAttrib a;
      a.index = i;
      for (auto [v, what] : {std::pair{&a.size, GL_VERTEX_ATTRIB_ARRAY_SIZE}, {&a.type, GL_VERTEX_ATTRIB_ARRAY_TYPE},
                             {&a.normalized, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED}, {&a.stride, GL_VERTEX_ATTRIB_ARRAY_STRIDE},
                             {&a.divisor, GL_VERTEX_ATTRIB_ARRAY_DIVISOR}})
        glGetVertexAttribiv(static_cast<GLuint>(i), what, v);
      void* offset = nullptr;
      glGetVertexAttribPointerv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
      // With a vertex buffer bound, GL's attribute "pointer" is really a byte offset into that
      // buffer.
      a.offset = static_cast<GLint>(reinterpret_cast<uintptr_t>(offset));
      attribs.push_back(a);
    }
    layout = layouts_.emplace(vao, std::move(attribs)).first;
  }
  d.attribs = layout->second;

  // The samplers and their locations are fixed once a program is linked, so they are looked up
  // once per program. The unit each one reads from can change between draws and is fetched again
  // below.
  auto samplers = samplers_.find(program);
  if (samplers == samplers_.end()) {
    std::vector<std::pair<std::string, GLint>> found;
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i) {
      char uniform[128] = {};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program, static_cast<GLuint>(i), sizeof uniform, nullptr, &size, &type, uniform);
      // Only plain and shadow 2D samplers are kept; other uniforms do not enter the record.
      if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW)
        found.emplace_back(uniform, glGetUniformLocation(program, uniform));
    }
    samplers = samplers_.emplace(program, std::move(found)).first;
  }
  const GLint active = getInt(GL_ACTIVE_TEXTURE);
  for (const auto& [uniform, location] : samplers->second) {
    SampledTexture t;
    t.uniform = uniform;
    glGetUniformiv(program, location, &t.unit);
    // The binding and parameter queries below answer for the active unit, so the sampler's own
    // unit has to be selected first.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.unit));
    const GLuint texture = static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D));
    // With nothing bound, or a texture the cache does not know, the entry keeps its default shape
    // and still records the sampler's name and unit.
    if (const TextureShape* shape = texture ? cache.textureShape(texture) : nullptr) {
      t.format = shape->format;
      // Sizes and level counts pass through sideKind() and levelKind(), and the results are what
      // the comparison below sees. Textures for which these agree count as the same, so they do
      // not each add a draw.
      t.width = sideKind(shape->width);
      t.height = sideKind(shape->height);
      t.levels = levelKind(shape->levels);
      for (auto [v, what] : {std::pair{&t.wrapS, GL_TEXTURE_WRAP_S}, {&t.wrapT, GL_TEXTURE_WRAP_T},
                             {&t.minFilter, GL_TEXTURE_MIN_FILTER}, {&t.magFilter, GL_TEXTURE_MAG_FILTER},
                             {&t.compareMode, GL_TEXTURE_COMPARE_MODE}, {&t.compareFunc, GL_TEXTURE_COMPARE_FUNC}})
        glGetTexParameteriv(GL_TEXTURE_2D, what, v);
    }
    d.textures.push_back(std::move(t));
  }
  // Puts back the unit that was active on entry, so that the renderer's next texture bind lands
  // where it expects.
  glActiveTexture(static_cast<GLenum>(active));
  // Equal draws are kept once, in order of first appearance. The search is linear, so its cost
  // grows with the number of distinct draws, not with the number of calls alone.
  if (!drawable(d) || std::find(draws.begin(), draws.end(), d) != draws.end()) return;
  draws.push_back(std::move(d));
}

}  // namespace bp
