/*
 * Saves linked GL programs as files and links them again from those files, so that a later start
 * can skip compiling GLSL. store() writes the magic, source hash, driver text, binary format,
 * length and checksum ahead of the binary, and load() reads them back through Reader in the same
 * order, so the two must change together. GL is given the bytes only after every header check has
 * passed. The driver text read in the constructor goes into both the file name and the header,
 * which is why the context must be current by then.
 */
#include "engine/render/program_binary_cache.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/whole_file.h"

namespace bp {

namespace fs = std::filesystem;

namespace {

// Eight bytes with no closing NUL, so it is written and compared with an explicit size.
constexpr char kMagic[8] = {'B', 'P', 'P', 'R', 'O', 'G', '1', '\n'};
// Far above any real program; a bigger file is not ours.
constexpr uintmax_t kMaxFileBytes = 32u << 20;
// The attribute slots the renderer binds before linking are part of a linked program.
const std::string kLinkState = "a_position 0 a_normal 1 a_uv 2 a_color 3";

constexpr uint64_t kFnvBasis = 14695981039346656037ull;

// FNV-1a. Passing an earlier result as `h` chains several pieces of data into one hash.
uint64_t fnv1a(const void* data, size_t n, uint64_t h = kFnvBasis) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
// Hashing the NUL marks where a string ends: the pairs "ab", "c" and "a", "bc" would otherwise
// feed the same bytes and collide.
uint64_t fnv1a(const std::string& s, uint64_t h = kFnvBasis) { return fnv1a(s.data(), s.size() + 1, h); }  // with its NUL

std::string glText(GLenum what) {
  const auto* s = reinterpret_cast<const char*>(glGetString(what));
  return s ? s : "";
}

// Appends the value's bytes in the machine's own order. Reader::get must name the same type, so
// callers cast to fixed-width ones.
template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads values from the front of a file's bytes; `ok` goes false once one is missing.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T get() {
    T v{};
    // `at` never passes the end, so the subtraction cannot wrap round.
    if (!ok || bytes.size() - at < sizeof v) {
      ok = false;
      return v;
    }
    std::memcpy(&v, bytes.data() + at, sizeof v);
    at += sizeof v;
    return v;
  }
  std::string take(size_t n) {
    // A damaged length field, however large, fails here before anything is copied.
    if (!ok || bytes.size() - at < n) {
      ok = false;
      return {};
    }
    at += n;
    return bytes.substr(at - n, n);
  }
};

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(fs::path folder) : folder_(std::move(folder)) {
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats_);
  driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
}

uint64_t ProgramBinaryCache::sourceHash(const std::string& vertex, const std::string& fragment) {
  return fnv1a(kLinkState, fnv1a(fragment, fnv1a(vertex)));
}

uint64_t ProgramBinaryCache::driverHash() const { return fnv1a(driver_); }

fs::path ProgramBinaryCache::fileFor(const std::string& vertex, const std::string& fragment) const {
  return fileFor(sourceHash(vertex, fragment));
}

fs::path ProgramBinaryCache::fileFor(uint64_t hash) const {
  char name[32];
  // The source hash seeds the driver's hash, so a change in either gives another file. Sixteen hex
  // digits and ".bin" take 20 characters, within the 32.
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(driver_, hash)));
  return folder_ / name;
}

bool ProgramBinaryCache::load(GLuint program, const std::string& vertex, const std::string& fragment) {
  return load(program, sourceHash(vertex, fragment));
}

bool ProgramBinaryCache::load(GLuint program, uint64_t hash) {
  if (!usable()) return false;
  const std::optional<std::string> read = readWholeFile(fileFor(hash), kMaxFileBytes);
  if (!read) return false;
  const std::string& bytes = *read;

  Reader r{bytes};
  const std::string magic = r.take(sizeof kMagic);
  const auto stored = r.get<uint64_t>();
  const std::string driver = r.take(r.get<uint32_t>());
  const auto format = r.get<uint32_t>();
  const auto length = r.get<uint32_t>();
  const auto checksum = r.get<uint64_t>();
  // The rest of the file must be exactly `length` bytes, so one cut short or with extra bytes is
  // refused. This test stands before the checksum, which would otherwise read past the end.
  if (!r.ok || magic != std::string(kMagic, sizeof kMagic) || stored != hash ||
      driver != driver_ || length == 0 || bytes.size() - r.at != length ||
      checksum != fnv1a(bytes.data() + r.at, length))
    return false;
  glProgramBinary(program, format, bytes.data() + r.at, static_cast<GLsizei>(length));
  // The driver may still refuse a binary that passed the checks; the link status is what tells.
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE;
}

void ProgramBinaryCache::store(GLuint program, const std::string& vertex, const std::string& fragment) {
  if (!usable()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;

  std::string out(kMagic, sizeof kMagic);
  put(out, sourceHash(vertex, fragment));
  put(out, static_cast<uint32_t>(driver_.size()));
  out += driver_;
  put(out, static_cast<uint32_t>(format));
  put(out, static_cast<uint32_t>(written));
  put(out, fnv1a(binary.data(), static_cast<size_t>(written)));
  out.append(binary.data(), static_cast<size_t>(written));

  writeWholeFile(fileFor(vertex, fragment), out);
}

}  // namespace bp
