// Reads glTF 2.0 (.glb and .gltf) into a Model. Every index, offset and count in the file is
// checked before it is used: the file comes from outside the code and may be anything.

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/scene_loader.h"
#include "engine/render/image_io.h"
#include "engine/render/model.h"
#include "engine/render/shader.h"

namespace bp {

namespace {

using nlohmann::json;
namespace lim = model_limits;

// Raised through fail() for a broken or unsupported document. readGltf catches it as a
// std::exception, so a helper can stop the whole read from any depth without passing status codes
// back.
struct GltfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it can end a branch that yields no value, such as the default case of the switch
// in accessor().
[[noreturn]] void fail(const std::string& what) { throw GltfError(what); }

// Copies the bytes instead of casting the pointer, because p may have any alignment. The caller
// must have checked that four bytes are there.
uint32_t le32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // the engine runs on little-endian machines only
}

// Accepts the standard and the url alphabets, stops at the first '=' and throws on any other
// character, white space included. "TQ==" gives the values 19 and 16, so acc is 1232 with 12 bits;
// the top 8 are 77, 'M', and the 4 left over are dropped.
std::string decodeBase64(std::string_view in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  std::string out;
  out.reserve(in.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) fail("bad base64 data");
    // Old bits fall off the top of acc. That is harmless, as fewer than 8 bits are still unread
    // when a new digit comes in.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// The folder part of an asset name, with its slash ("models/" for "models/car.gltf").
std::string folderOf(const std::string& name) {
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Turns "my%20car.bin" into "my car.bin". A '%' without two hex digits after it is copied as it
// stands, and testing the digits first keeps std::stoi from throwing.
std::string percentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Applies the sRGB curve: linear 0.5 becomes about 0.735. Input is clamped to 0..1 first, so
// values above 1 are lost here.
float srgbFromLinear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// A checked window into one of the Reader's buffers_. It does not own the bytes and is valid only
// while that buffer stays where it is.
struct View {
  const char* data = nullptr;
  size_t size = 0;
  size_t stride = 0;  // 0: tightly packed
};

// Holds the state of one read. The document is parsed into doc_, buffers are loaded, and views_
// point into them; accessors are resolved on demand from those views. Materials, meshes and nodes
// are then built in that order, since each stage checks its indices against the lists filled
// before it. Problems in the document's structure throw, while an image that cannot be read or a
// second uv set adds a warning and the read goes on.
class Reader {
 public:
  Reader(const std::string& name, Assets& assets, std::vector<std::string>& warnings)
      : name_(name), folder_(folderOf(name)), assets_(assets), warnings_(warnings) {}

  // The steps depend on each other: views need the buffers, materials need the views and the
  // texture lists, meshes pick from materials_, and nodes check their mesh index against
  // model_->meshes. Moving one earlier would make valid indices look out of range.
  std::shared_ptr<Model> read(std::string_view bytes) {
    if (bytes.size() > lim::kMaxFileBytes) fail("the file is over " + std::to_string(lim::kMaxFileBytes) + " bytes");
    std::string_view jsonText = bytes;
    // A file that starts with "glTF" is the binary container, and splitGlb also sets bin_ for
    // readBuffers. Anything else is taken as plain JSON text.
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "glTF") jsonText = splitGlb(bytes);
    LoadResult r = parseSceneJson(jsonText, name_, doc_);
    // Cuts the loader's message after its first ": ", so "a.gltf: bad value" would be reported as
    // "bad value". A message without that mark is kept whole.
    if (!r) fail(r.error.substr(r.error.find(": ") == std::string::npos ? 0 : r.error.find(": ") + 2));
    if (!doc_.is_object()) fail("not a glTF document");
    const json& asset = doc_.value("asset", json::object());
    const std::string version = asset.is_object() ? asset.value("version", std::string()) : std::string();
    // Any 2.x version passes, while "20" or a missing version does not, because the dot is part of
    // the test.
    if (version.rfind("2.", 0) != 0) fail("not glTF 2.0 (asset.version '" + version + "')");
    for (const char* ext : {"extensionsRequired"})
      if (doc_.contains(ext) && doc_[ext].is_array() && !doc_[ext].empty())
        fail("needs extension " + doc_[ext][0].dump());

    model_ = std::make_shared<Model>();
    model_->name = name_;
    readBuffers();
    readBufferViews();
    accessors_ = &array("accessors", lim::kMaxAccessors);
    textures_ = &array("textures", lim::kMaxTextures);
    images_ = &array("images", lim::kMaxTextures);
    samplers_ = &array("samplers", 1024);
    // One slot for each image entry, made before any material asks for one; image() indexes this
    // vector without a check of its own.
    images.resize(images_->size());
    readMaterials();
    readMeshes();
    readNodes();
    return model_;
  }

 private:
  // --- containers ---
  std::string_view splitGlb(std::string_view b) {
    // 20 bytes are the 12-byte file header plus one 8-byte chunk header, so the fixed reads below
    // stay inside the data.
    if (b.size() < 20) fail("truncated: the binary header is incomplete");
    if (le32(b.data() + 4) != 2) fail("binary glTF version " + std::to_string(le32(b.data() + 4)) + " (2 expected)");
    const uint32_t length = le32(b.data() + 8);
    // Bytes after the declared length are tolerated and ignored; a length beyond the real data is
    // an error.
    if (length > b.size()) fail("truncated: the header says " + std::to_string(length) + " bytes, the file has " + std::to_string(b.size()));
    std::string_view jsonChunk;
    size_t at = 12;
    int chunk = 0;
    while (at + 8 <= length) {
      const uint32_t len = le32(b.data() + at), type = le32(b.data() + at + 4);
      // The loop condition guarantees at + 8 <= length, so this subtraction cannot wrap. Comparing
      // this way also avoids adding an untrusted len to an offset.
      if (len > length - at - 8) fail("truncated: chunk " + std::to_string(chunk) + " runs past the end");
      const std::string_view body = b.substr(at + 8, len);
      if (chunk == 0) {
        if (type != 0x4E4F534Au) fail("the first chunk is not JSON");
        jsonChunk = body;
      } else if (type == 0x004E4942u && !bin_) {
        bin_ = body;
      }
      // Chunks start on 4-byte boundaries, so a 13-byte body advances by 8 + 16. If the padding
      // goes past the end, the loop simply stops.
      at += 8 + ((len + 3u) & ~size_t(3));
      ++chunk;
    }
    if (chunk == 0) fail("truncated: no JSON chunk");
    return jsonChunk;
  }

  // A missing key gives a shared empty list, so callers can loop or take the size without a
  // special case. Otherwise the result refers into doc_, which must not change while it is in use.
  const json& array(const char* key, size_t cap) {
    static const json empty = json::array();
    if (!doc_.contains(key)) return empty;
    const json& a = doc_[key];
    if (!a.is_array()) fail(std::string(key) + " must be a list");
    if (a.size() > cap) fail(std::string(key) + ": " + std::to_string(a.size()) + " entries, over the cap of " + std::to_string(cap));
    return a;
  }

  // Checks both the index and that the entry is an object, so callers may look up keys in the
  // result at once. A negative index, such as the -1 used for an absent key, fails here.
  static const json& item(const json& list, int64_t i, const char* what) {
    if (i < 0 || static_cast<uint64_t>(i) >= list.size()) fail(std::string(what) + " index " + std::to_string(i) + " out of range");
    if (!list[static_cast<size_t>(i)].is_object()) fail(std::string(what) + " " + std::to_string(i) + " is not an object");
    return list[static_cast<size_t>(i)];
  }

  // An absent key returns def without a range test, which lets callers pass -1 for "not given"
  // with a lower bound of 0. For an empty list hi is -1, below lo, and then every value that is
  // present is refused.
  static int64_t integer(const json& o, const char* key, int64_t def, int64_t lo, int64_t hi) {
    if (!o.contains(key)) return def;
    const json& v = o[key];
    if (!v.is_number_integer() && !v.is_number_unsigned()) fail(std::string(key) + " must be a whole number");
    // Catches values too large for int64_t before the conversion below. When hi is -1 the cast
    // makes this limit huge, and the signed test after the conversion does the refusing.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) fail(std::string(key) + " " + v.dump() + " out of range");
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) fail(std::string(key) + " " + std::to_string(n) + " out of range");
    return n;
  }

  static int64_t required(const json& o, const char* key, int64_t lo, int64_t hi) {
    if (!o.contains(key)) fail(std::string("missing ") + key);
    return integer(o, key, 0, lo, hi);
  }

  static float number(const json& o, const char* key, float def) {
    if (!o.contains(key)) return def;
    if (!o[key].is_number()) fail(std::string(key) + " must be a number");
    const float f = o[key].get<float>();
    // Tested after the conversion to float, because a number such as 1e39 is finite as a double
    // but not as a float.
    if (!std::isfinite(f)) fail(std::string(key) + " is not finite");
    return f;
  }

  // Leaves out untouched when the key is absent, so callers fill it with the defaults first. A
  // list of any other length than n throws.
  static void numbers(const json& o, const char* key, float* out, size_t n) {
    if (!o.contains(key)) return;
    const json& a = o[key];
    if (!a.is_array() || a.size() != n) fail(std::string(key) + " must be a list of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      if (!a[i].is_number()) fail(std::string(key) + " must be a list of numbers");
      out[i] = a[i].get<float>();
      if (!std::isfinite(out[i])) fail(std::string(key) + " is not finite");
    }
  }

  // Bytes named by a uri: base64 data, or a file beside the model.
  std::optional<std::string> uriBytes(const std::string& uri, std::string& error) {
    if (uri.rfind("data:", 0) == 0) {
      const auto comma = uri.find(',');
      // The text before the comma must contain ";base64"; the media type in it is not looked at.
      if (comma == std::string::npos || uri.substr(0, comma).find(";base64") == std::string::npos) {
        error = "a data uri that is not base64";
        return std::nullopt;
      }
      return decodeBase64(std::string_view(uri).substr(comma + 1));
    }
    // Only files under the asset roots: no schemes, no absolute paths, no "..".
    if (uri.find("://") != std::string::npos || uri.find(':') != std::string::npos) {
      error = "uri '" + uri + "' is not a relative file name";
      return std::nullopt;
    }
    // folder_ comes from the asset name and is already plain, so just the uri is decoded. For
    // "models/car.gltf" the uri "my%20car.bin" asks for "models/my car.bin".
    return assets_.readText(folder_ + percentDecode(uri), lim::kMaxFileBytes, &error);
  }

  // All buffers are loaded before the first view is made. Growing buffers_ later could move the
  // strings and leave the pointers in views_ dangling.
  void readBuffers() {
    const json& list = array("buffers", 256);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& b = item(list, static_cast<int64_t>(i), "buffer");
      const auto length = static_cast<size_t>(required(b, "byteLength", 1, static_cast<int64_t>(lim::kMaxFileBytes)));
      std::string data;
      if (b.contains("uri")) {
        if (!b["uri"].is_string()) fail("buffer " + std::to_string(i) + ": uri must be a string");
        std::string error;
        auto bytes = uriBytes(b["uri"].get<std::string>(), error);
        if (!bytes) fail("buffer " + std::to_string(i) + " is missing (" + error + ")");
        data = std::move(*bytes);
      } else if (i == 0 && bin_) {
        data = std::string(*bin_);
      } else {
        fail("buffer " + std::to_string(i) + " has no data (no uri and no binary chunk)");
      }
      if (data.size() < length)
        fail("buffer " + std::to_string(i) + " holds " + std::to_string(data.size()) + " bytes, " + std::to_string(length) + " declared");
      // Drops bytes beyond the declared length, such as the padding of a binary chunk, so that
      // later range checks run against byteLength.
      data.resize(length);
      buffers_.push_back(std::move(data));
    }
  }

  void readBufferViews() {
    const json& list = array("bufferViews", lim::kMaxAccessors);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& v = item(list, static_cast<int64_t>(i), "bufferView");
      // Without any buffers the upper bound is -1, and required() then refuses every index.
      const auto buffer = required(v, "buffer", 0, static_cast<int64_t>(buffers_.size()) - 1);
      const std::string& data = buffers_[static_cast<size_t>(buffer)];
      const auto offset = static_cast<size_t>(integer(v, "byteOffset", 0, 0, static_cast<int64_t>(data.size())));
      const auto length = static_cast<size_t>(required(v, "byteLength", 1, static_cast<int64_t>(data.size())));
      // offset was already limited to the buffer size, so the subtraction cannot wrap. In a
      // 100-byte buffer, offset 90 leaves 10 bytes and a length of 20 fails.
      if (length > data.size() - offset) fail("bufferView " + std::to_string(i) + " runs past the end of buffer " + std::to_string(buffer));
      const auto stride = static_cast<size_t>(integer(v, "byteStride", 0, 0, 252));
      if (stride != 0 && stride < 4) fail("bufferView " + std::to_string(i) + ": byteStride under 4");
      views_.push_back({data.data() + offset, length, stride});
    }
  }

  // --- accessors ---
  struct Accessor {
    const char* data = nullptr;  // nullptr: all zeros
    size_t count = 0, stride = 0, components = 0;
    int type = 0;  // component type
    bool normalized = false;
  };

  // Does all range checks once, for the whole accessor, so component() and indexAt() can read
  // without testing. allowedComponents lists the element widths the caller can handle; {3, 4}
  // takes VEC3 or VEC4.
  Accessor accessor(int64_t index, std::initializer_list<size_t> allowedComponents) {
    const json& a = item(*accessors_, index, "accessor");
    const std::string where = "accessor " + std::to_string(index);
    if (a.contains("sparse")) fail(where + ": sparse accessors are not supported");
    Accessor out;
    out.type = static_cast<int>(required(a, "componentType", 5120, 5126));
    size_t size = 0;
    switch (out.type) {
      case 5120: case 5121: size = 1; break;
      case 5122: case 5123: size = 2; break;
      case 5125: case 5126: size = 4; break;
      // The range test above lets 5124 through, which has no size here and ends in this branch.
      default: fail(where + ": unknown componentType " + std::to_string(out.type));
    }
    const std::string type = a.value("type", std::string());
    static const std::pair<const char*, size_t> kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}};
    for (auto& [n, c] : kTypes)
      if (type == n) out.components = c;
    // components is still 0 for a type name that is not in the table, matrix types among them.
    if (!out.components || std::find(allowedComponents.begin(), allowedComponents.end(), out.components) == allowedComponents.end())
      fail(where + ": type '" + type + "' is not usable here");
    out.count = static_cast<size_t>(required(a, "count", 1, static_cast<int64_t>(lim::kMaxIndices)));
    out.normalized = a.value("normalized", false);
    const size_t element = size * out.components;
    // data stays null while count is set; the read functions return 0 for each element in that
    // case.
    if (!a.contains("bufferView")) return out;  // zeros, as glTF defines
    const View& v = views_.at(static_cast<size_t>(integer(a, "bufferView", -1, 0, static_cast<int64_t>(views_.size()) - 1)));
    const auto offset = static_cast<size_t>(integer(a, "byteOffset", 0, 0, static_cast<int64_t>(v.size)));
    out.stride = v.stride ? v.stride : element;
    // count <= 3 Mi and stride <= 252, so this cannot overflow.
    if (offset + out.stride * (out.count - 1) + element > v.size) fail(where + " reads past the end of its bufferView");
    out.data = v.data + offset;
    return out;
  }

  // Reads component c of element i as a float. It does not check i or c; callers keep them below
  // count and components. Values are copied out with memcpy because file offsets may be unaligned.
  static float component(const Accessor& a, size_t i, size_t c) {
    if (!a.data) return 0;
    const char* p = a.data + i * a.stride;
    // The tag argument serves only for its type, which sets both the width read and the step
    // between components.
    auto get = [&](auto tag, float scale) {
      decltype(tag) v;
      std::memcpy(&v, p + c * sizeof(v), sizeof(v));
      // Signed types reach one step further down than up: int8 -128 / 127 is about -1.008 and is
      // raised to -1.
      return a.normalized ? std::max(static_cast<float>(v) / scale, -1.0f) : static_cast<float>(v);
    };
    switch (a.type) {
      case 5120: return get(int8_t{}, 127.0f);
      case 5121: return get(uint8_t{}, 255.0f);
      case 5122: return get(int16_t{}, 32767.0f);
      case 5123: return get(uint16_t{}, 65535.0f);
      case 5125: return get(uint32_t{}, 4294967295.0f);
      default: {
        float f;
        std::memcpy(&f, p + c * 4, 4);
        // A NaN or infinity in the file becomes 0, so it does not spread into positions, normals
        // or bounds.
        return std::isfinite(f) ? f : 0.0f;
      }
    }
  }

  // Reads indices as whole numbers, since a float cannot hold every large uint32 value. Types
  // other than 5121 and 5123 are read as four bytes, so the caller must have refused the rest
  // beforehand.
  static uint32_t indexAt(const Accessor& a, size_t i) {
    if (!a.data) return 0;
    const char* p = a.data + i * a.stride;
    if (a.type == 5121) return static_cast<uint8_t>(*p);
    if (a.type == 5123) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }

  // --- textures and materials ---
  // Colour textures are sRGB, data textures linear; the shader knows which slot is which.
  std::shared_ptr<Texture> texture(const json& info, const char* slot) {
    if (!info.is_object()) fail(std::string(slot) + " must be an object");
    const auto ti = required(info, "index", 0, static_cast<int64_t>(textures_->size()) - 1);
    if (integer(info, "texCoord", 0, 0, 8) != 0) warnings_.push_back(std::string(slot) + " uses a second uv set; the first is used");
    const json& t = item(*textures_, ti, "texture");
    const auto source = integer(t, "source", -1, 0, static_cast<int64_t>(images_->size()) - 1);
    auto tex = std::make_shared<Texture>();
    // Each reference gets its own Texture, so sampler settings can differ, while the decoded Image
    // behind it is shared through the images slots.
    tex->name = name_ + "#image" + std::to_string(source);
    if (source >= 0) tex->image = image(static_cast<size_t>(source));
    // A texture without a source, or one whose image could not be read, shows magenta and is
    // marked as a fallback, so the model still loads.
    if (!tex->image) {
      tex->image = Texture::magenta(tex->name)->image;
      tex->fallback = true;
    }
    if (t.contains("sampler")) {
      const json& s = item(*samplers_, integer(t, "sampler", -1, 0, static_cast<int64_t>(samplers_->size()) - 1), "sampler");
      // A wrapS of 33071 turns repeating off; a missing or different value leaves it on.
      tex->repeat = integer(s, "wrapS", 10497, 0, 65535) != 33071;
      const int64_t mag = integer(s, "magFilter", 9729, 0, 65535);
      tex->linear = mag != 9728;
    }
    return tex;
  }

  // The decoded image, or nullptr (logged once) when it is missing or broken.
  std::shared_ptr<Image> image(size_t i) {
    if (images[i].tried) return images[i].image;
    // Set before the attempt, so a failed image is neither decoded again nor warned about twice
    // when several materials use it.
    images[i].tried = true;
    const json& im = item(*images_, static_cast<int64_t>(i), "image");
    std::string error;
    auto decoded = std::make_shared<Image>();
    if (im.contains("bufferView")) {
      const auto vi = integer(im, "bufferView", -1, 0, static_cast<int64_t>(views_.size()) - 1);
      const View& v = views_.at(static_cast<size_t>(vi));
      if (decodeImage(std::string_view(v.data, v.size), *decoded, error)) images[i].image = decoded;
    } else if (im.contains("uri") && im["uri"].is_string()) {
      if (auto bytes = uriBytes(im["uri"].get<std::string>(), error))
        if (decodeImage(*bytes, *decoded, error)) images[i].image = decoded;
    } else {
      error = "no bufferView or uri";
    }
    if (!images[i].image) warnings_.push_back("image " + std::to_string(i) + " cannot be read (" + error + "); using magenta");
    return images[i].image;
  }

  // Keeps materials_ in file order, one entry per material, because primitives refer to them by
  // position.
  void readMaterials() {
    const json& list = array("materials", lim::kMaxMaterials);
    std::shared_ptr<Shader> shader = assets_.load<Shader>(kStandardShader);
    for (size_t i = 0; i < list.size(); ++i) {
      const json& m = item(list, static_cast<int64_t>(i), "material");
      auto mat = std::make_shared<Material>(shader);
      mat->name = m.value("name", name_ + "#material" + std::to_string(i));
      const json pbr = m.value("pbrMetallicRoughness", json::object());
      float base[4] = {1, 1, 1, 1}, emissive[3] = {0, 0, 0};
      numbers(pbr, "baseColorFactor", base, 4);
      // The colour factors are linear in glTF and are converted for setColor; alpha is not a
      // colour and is just clamped.
      mat->setColor(Color(srgbFromLinear(base[0]), srgbFromLinear(base[1]), srgbFromLinear(base[2]), std::clamp(base[3], 0.0f, 1.0f)));
      mat->setFloat("_Metallic", std::clamp(number(pbr, "metallicFactor", 1), 0.0f, 1.0f));
      mat->setFloat("_Roughness", std::clamp(number(pbr, "roughnessFactor", 1), 0.0f, 1.0f));
      if (pbr.contains("baseColorTexture")) mat->setMainTexture(texture(pbr["baseColorTexture"], "baseColorTexture"));
      if (pbr.contains("metallicRoughnessTexture")) {
        // The keyword is enabled together with the map, here and for the normal and emission maps,
        // so a material without the map does not get it.
        mat->setTexture("_MetallicRoughnessMap", texture(pbr["metallicRoughnessTexture"], "metallicRoughnessTexture"));
        mat->enableKeyword("METALLIC_MAP");
      }
      if (m.contains("normalTexture")) {
        mat->setTexture("_NormalMap", texture(m["normalTexture"], "normalTexture"));
        mat->setFloat("_NormalScale", number(m["normalTexture"], "scale", 1));
        mat->enableKeyword("NORMAL_MAP");
      }
      numbers(m, "emissiveFactor", emissive, 3);
      if (m.contains("emissiveTexture")) {
        mat->setTexture("_EmissionMap", texture(m["emissiveTexture"], "emissiveTexture"));
        mat->enableKeyword("EMISSION_MAP");
      }
      float strength = 1;
      if (m.contains("extensions") && m["extensions"].is_object() && m["extensions"].contains("KHR_materials_emissive_strength"))
        strength = std::max(0.0f, number(m["extensions"]["KHR_materials_emissive_strength"], "emissiveStrength", 1));
      // Not passed through srgbFromLinear, which would clamp to 1: a factor of 1 with strength 4
      // must stay 4.
      mat->setColor("_EmissionColor", Color(emissive[0] * strength, emissive[1] * strength, emissive[2] * strength, 1));
      const std::string alpha = m.value("alphaMode", std::string("OPAQUE"));
      if (alpha == "BLEND") {
        mat->transparent = true;
      } else if (alpha == "MASK") {
        mat->enableKeyword("ALPHA_TEST");
        // The cutoff is read for MASK alone; an absent alphaCutoff means 0.5.
        mat->setFloat("_Cutoff", number(m, "alphaCutoff", 0.5f));
      } else if (alpha != "OPAQUE") {
        fail("material " + std::to_string(i) + ": unknown alphaMode '" + alpha + "'");
      }
      mat->doubleSided = m.value("doubleSided", false);
      materials_.push_back(std::move(mat));
    }
  }

  std::shared_ptr<Material> defaultMaterial() {
    // Built at the first primitive without a material and then shared by the others, so a model
    // that never needs it does not get one.
    if (!defaultMaterial_) {
      // glTF's default material: white, fully metallic and rough.
      defaultMaterial_ = std::make_shared<Material>(assets_.load<Shader>(kStandardShader));
      defaultMaterial_->name = name_ + "#default";
      defaultMaterial_->setFloat("_Metallic", 1);
      defaultMaterial_->setFloat("_Roughness", 1);
    }
    return defaultMaterial_;
  }

  // --- meshes ---
  std::shared_ptr<Mesh> primitiveMesh(const json& p, const std::string& where) {
    // A missing mode means 4, a triangle list. 5 is a strip and 6 a fan; both are rewritten as
    // lists below.
    const int64_t mode = integer(p, "mode", 4, 0, 6);
    if (mode < 4) fail(where + ": points and lines are not supported");
    const json& attrs = p.value("attributes", json::object());
    if (!attrs.is_object() || !attrs.contains("POSITION")) fail(where + " has no POSITION");
    auto attr = [&](const char* key, std::initializer_list<size_t> comps) {
      // A missing key gives -1, which accessor() refuses as out of range. Optional attributes are
      // therefore tested with contains() before this is called.
      return accessor(integer(attrs, key, -1, 0, static_cast<int64_t>(accessors_->size()) - 1), comps);
    };
    const Accessor pos = attr("POSITION", {3});
    const size_t n = pos.count;
    // The cap covers the whole model, so vertices_ adds up over all primitives; it is tested
    // before memory for this one is taken.
    if (vertices_ + n > lim::kMaxVertices) fail("more than " + std::to_string(lim::kMaxVertices) + " vertices");
    vertices_ += n;
    auto mesh = std::make_shared<Mesh>();
    mesh->positions.resize(n);
    // Negating x turns glTF's right-handed space into the engine's left-handed one. The mirror
    // also turns counter-clockwise triangles into clockwise ones, so the indices keep their order.
    // Normals and node transforms must be mirrored the same way.
    for (size_t i = 0; i < n; ++i) mesh->positions[i] = Vec3(-component(pos, i, 0), component(pos, i, 1), component(pos, i, 2));
    auto sameCount = [&](const Accessor& a, const char* key) {
      // Attribute loops run up to n, so a shorter accessor would be read beyond the range that was
      // checked for it.
      if (a.count != n) fail(where + ": " + key + " has " + std::to_string(a.count) + " entries for " + std::to_string(n) + " positions");
    };
    if (attrs.contains("NORMAL")) {
      const Accessor a = attr("NORMAL", {3});
      sameCount(a, "NORMAL");
      mesh->normals.resize(n);
      for (size_t i = 0; i < n; ++i) {
        const Vec3 v(-component(a, i, 0), component(a, i, 1), component(a, i, 2));
        const float len = glm::length(v);
        // A normal of almost no length has no direction, and dividing by it would give NaN or huge
        // values; it points up instead.
        mesh->normals[i] = len > 1e-6f ? v / len : Vec3(0, 1, 0);
      }
    }
    mesh->uvs.assign(n, Vec2(0));
    if (attrs.contains("TEXCOORD_0")) {
      const Accessor a = attr("TEXCOORD_0", {2});
      sameCount(a, "TEXCOORD_0");
      // glTF counts v from the top of the image and the engine's uvs run the other way: v = 0.25
      // is stored as 0.75.
      for (size_t i = 0; i < n; ++i) mesh->uvs[i] = Vec2(component(a, i, 0), 1.0f - component(a, i, 1));
    }
    if (attrs.contains("COLOR_0")) {
      const Accessor a = attr("COLOR_0", {3, 4});
      sameCount(a, "COLOR_0");
      // Whole-number colours without the normalized flag would come out as 0..255 and be clamped
      // to white by the conversion.
      if (a.type != 5126 && !a.normalized) fail(where + ": COLOR_0 must be float or normalized");
      mesh->colors.resize(n);
      for (size_t i = 0; i < n; ++i)
        mesh->colors[i] = Color(srgbFromLinear(component(a, i, 0)), srgbFromLinear(component(a, i, 1)),
                                srgbFromLinear(component(a, i, 2)), a.components == 4 ? std::clamp(component(a, i, 3), 0.0f, 1.0f) : 1.0f);
    }

    std::vector<uint32_t> order;
    if (p.contains("indices")) {
      const Accessor a = accessor(integer(p, "indices", -1, 0, static_cast<int64_t>(accessors_->size()) - 1), {1});
      if (a.type != 5121 && a.type != 5123 && a.type != 5125) fail(where + ": indices must be unsigned whole numbers");
      order.resize(a.count);
      for (size_t i = 0; i < a.count; ++i) {
        order[i] = indexAt(a, i);
        // The check must cover every index here, because smoothNormals uses them on the positions
        // without testing.
        if (order[i] >= n) fail(where + ": index " + std::to_string(order[i]) + " out of range (" + std::to_string(n) + " vertices)");
      }
    } else {
      order.resize(n);
      for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    }
    // Strips and fans become lists.
    std::vector<uint32_t>& idx = mesh->indices;
    if (mode == 4) {
      // Drops one or two indices that do not complete a triangle: 8 indices keep 6.
      idx.assign(order.begin(), order.end() - static_cast<long>(order.size() % 3));
    } else {
      for (size_t i = 2; i < order.size(); ++i) {
        if (mode == 5) {
          // Every second strip triangle swaps its first two corners to keep the winding. Indices 0
          // 1 2 3 give (0, 1, 2) and (2, 1, 3).
          if (i % 2 == 0) idx.insert(idx.end(), {order[i - 2], order[i - 1], order[i]});
          else idx.insert(idx.end(), {order[i - 1], order[i - 2], order[i]});
        } else {
          // A fan shares its first corner: 0 1 2 3 gives (0, 1, 2) and (0, 2, 3).
          idx.insert(idx.end(), {order[0], order[i - 1], order[i]});
        }
      }
    }
    // Counted after strips and fans are expanded, since a strip of 100 indices becomes 98
    // triangles with 294 indices.
    if (indices_ + idx.size() > lim::kMaxIndices) fail("more than " + std::to_string(lim::kMaxIndices) + " indices");
    indices_ += idx.size();
    if (idx.empty()) fail(where + " has no triangles");
    if (mesh->normals.empty()) smoothNormals(*mesh);
    mesh->recalculateBounds();
    return mesh;
  }

  // Sums the face normals at each vertex and normalizes the sum. The cross product's length is
  // twice the triangle's area, so larger faces weigh more. Vertices are joined by index, not
  // position, so duplicated corners keep a hard edge.
  static void smoothNormals(Mesh& m) {
    m.normals.assign(m.positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      // Clockwise front faces in the engine's left-handed space.
      const Vec3 f = glm::cross(m.positions[c] - m.positions[a], m.positions[b] - m.positions[a]);
      m.normals[a] += f;
      m.normals[b] += f;
      m.normals[c] += f;
    }
    for (Vec3& n : m.normals) {
      const float len = glm::length(n);
      // Vertices used by no triangle, or just by triangles without area, have a zero sum and get
      // the up vector.
      n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
  }

  void readMeshes() {
    const json& list = array("meshes", lim::kMaxMeshes);
    size_t primitives = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const json& m = item(list, static_cast<int64_t>(i), "mesh");
      ModelMesh mesh;
      mesh.name = m.value("name", "Mesh" + std::to_string(i));
      if (!m.contains("primitives") || !m["primitives"].is_array() || m["primitives"].empty())
        fail("mesh " + std::to_string(i) + " has no primitives");
      for (size_t k = 0; k < m["primitives"].size(); ++k) {
        if (++primitives > lim::kMaxPrimitives) fail("more than " + std::to_string(lim::kMaxPrimitives) + " primitives");
        const std::string where = "mesh " + std::to_string(i) + " primitive " + std::to_string(k);
        const json& p = item(m["primitives"], static_cast<int64_t>(k), "primitive");
        ModelPrimitive prim;
        prim.mesh = primitiveMesh(p, where);
        prim.mesh->name = name_ + "#" + mesh.name + "." + std::to_string(k);
        const auto mi = integer(p, "material", -1, 0, static_cast<int64_t>(materials_.size()) - 1);
        // -1 means the primitive names no material; an index outside materials_ has already
        // thrown.
        prim.material = mi >= 0 ? materials_[static_cast<size_t>(mi)] : defaultMaterial();
        mesh.primitives.push_back(std::move(prim));
      }
      model_->meshes.push_back(std::move(mesh));
    }
  }

  // --- nodes ---
  void readNodes() {
    const json& list = array("nodes", lim::kMaxNodes);
    const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    for (size_t i = 0; i < list.size(); ++i) {
      const json& n = item(list, static_cast<int64_t>(i), "node");
      ModelNode node;
      node.name = n.value("name", std::string());
      if (node.name.empty()) node.name = "Node" + std::to_string(i);
      std::replace(node.name.begin(), node.name.end(), '/', '_');  // object paths use '/'
      node.mesh = static_cast<int>(integer(n, "mesh", -1, 0, static_cast<int64_t>(model_->meshes.size()) - 1));
      if (n.contains("matrix")) {
        float f[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        numbers(n, "matrix", f, 16);
        // Mirroring on both sides carries the transform into the mirrored space; the mirror is its
        // own inverse. A translation of (5, 0, 0) becomes (-5, 0, 0), as in the branch below.
        const Mat4 m = mirror * glm::make_mat4(f) * mirror;
        Vec3 skew;
        Vec4 persp;
        // A matrix that flattens space, for example with a zero scale, has no usable rotation and
        // makes decompose fail.
        if (!glm::decompose(m, node.scale, node.rotation, node.position, skew, persp)) fail("node " + std::to_string(i) + ": matrix cannot be decomposed");
      } else {
        float t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
        numbers(n, "translation", t, 3);
        numbers(n, "rotation", r, 4);
        numbers(n, "scale", s, 3);
        node.position = Vec3(-t[0], t[1], t[2]);
        // Quat takes w first, while glTF stores x, y, z, w. Under the x mirror a turn about x
        // stays the same and turns about y and z reverse, hence the two minus signs.
        node.rotation = glm::normalize(Quat(r[3], r[0], -r[1], -r[2]));
        if (!std::isfinite(node.rotation.w)) node.rotation = Quat(1, 0, 0, 0);
        node.scale = Vec3(s[0], s[1], s[2]);
      }
      if (n.contains("extras") && n["extras"].is_object() && n["extras"].contains("active") && n["extras"]["active"].is_boolean())
        node.active = n["extras"]["active"].get<bool>();
      if (n.contains("children")) {
        if (!n["children"].is_array()) fail("node " + std::to_string(i) + ": children must be a list");
        for (auto& c : n["children"]) {
          // The parser stores whole numbers from 0 up as unsigned, so -1 and 1.0 are both refused.
          // list.size() is the final node count, which makes links to later nodes valid.
          if (!c.is_number_unsigned() || c.get<uint64_t>() >= list.size()) fail("node " + std::to_string(i) + ": child index " + c.dump() + " out of range");
          node.children.push_back(c.get<int>());
        }
      }
      model_->nodes.push_back(std::move(node));
    }
    // Each node has at most one parent and no node is its own ancestor.
    std::vector<int> parent(model_->nodes.size(), -1);
    for (size_t i = 0; i < model_->nodes.size(); ++i)
      for (int c : model_->nodes[i].children) {
        // A child listed twice under the same parent is caught as well, since its entry is no
        // longer -1.
        if (parent[static_cast<size_t>(c)] != -1 || c == static_cast<int>(i)) fail("node " + std::to_string(c) + " has two parents or is its own");
        parent[static_cast<size_t>(c)] = static_cast<int>(i);
      }
    for (size_t i = 0; i < parent.size(); ++i) {
      int depth = 0;
      // Walks up from each node to its root. In a cycle the walk never meets -1, so the depth cap
      // is also what ends the loop and reports it.
      for (int p = parent[i]; p != -1; p = parent[static_cast<size_t>(p)])
        if (++depth > lim::kMaxNodeDepth) fail("nodes nested deeper than " + std::to_string(lim::kMaxNodeDepth) + " (or in a cycle)");
    }
    // The default scene's roots; without scenes, every node without a parent.
    const json& scenes = array("scenes", 256);
    if (!scenes.empty()) {
      // A document with scenes but no "scene" key shows scene 0.
      const json& scene = item(scenes, integer(doc_, "scene", 0, 0, static_cast<int64_t>(scenes.size()) - 1), "scene");
      for (auto& r : scene.value("nodes", json::array())) {
        if (!r.is_number_unsigned() || r.get<uint64_t>() >= model_->nodes.size()) fail("scene node index " + r.dump() + " out of range");
        // A node that is both a root and someone's child would be reached twice when walking down
        // from the roots.
        if (parent[r.get<size_t>()] != -1) fail("scene root " + r.dump() + " has a parent");
        model_->roots.push_back(r.get<int>());
      }
    } else {
      for (size_t i = 0; i < parent.size(); ++i)
        if (parent[i] == -1) model_->roots.push_back(static_cast<int>(i));
    }
    // Also reached when the document has no nodes at all or its scene lists none.
    if (model_->roots.empty()) fail("no nodes to show");
  }

  // tried tells an image not yet asked for from one that failed; image is null in both cases.
  struct ImageSlot {
    bool tried = false;
    std::shared_ptr<Image> image;
  };

  // A reference, like assets_ and warnings_, so the Reader must not outlive the call that made it;
  // readGltf keeps it on the stack.
  const std::string& name_;
  std::string folder_;
  Assets& assets_;
  std::vector<std::string>& warnings_;
  json doc_;
  std::optional<std::string_view> bin_;
  std::vector<std::string> buffers_;
  std::vector<View> views_;
  // These four point into doc_ or at the shared empty list from array(). read() sets them before
  // materials and meshes are read.
  const json* accessors_ = nullptr;
  const json* textures_ = nullptr;
  const json* images_ = nullptr;
  const json* samplers_ = nullptr;
  std::vector<ImageSlot> images;
  std::vector<std::shared_ptr<Material>> materials_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Model> model_;
  size_t vertices_ = 0, indices_ = 0;
};

}  // namespace

// Returns the model, or nullptr with the reason in error; error is not touched on success.
// Warnings are appended as they arise, so some may be there even when the read fails.
std::shared_ptr<Model> readGltf(const std::string& name, std::string_view bytes, Assets& assets, std::string& error,
                                std::vector<std::string>& warnings) {
  try {
    Reader r(name, assets, warnings);
    return r.read(bytes);
  } catch (const std::exception& e) {  // GltfError, and json type errors from odd values
    error = e.what();
    return nullptr;
  }
}

}  // namespace bp
