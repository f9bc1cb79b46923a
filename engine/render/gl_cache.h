#pragma once
// GPU copies of meshes, images and compiled shader variants, made on first use and dropped when
// the CPU object is gone. Internal to the renderer (includes GL).

#include <GLES3/gl3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/program_binary_cache.h"
#include "engine/render/shader.h"

namespace bp {

class Log;

// What a texture holds, as far as a driver's shader code cares: its format, size and levels.
struct TextureShape {
  GLint format = 0, width = 0, height = 0, levels = 0;
};

// Folds one part of a draw's state (blending, depth writes, a texture's samplingKey) into `key`.
constexpr uint64_t drawStateKey(uint64_t key, uint64_t part) { return (key ^ part) * 0x100000001b3ull + 1; }

struct GlProgram {
  GLuint id = 0;
  bool fallback = false;
  std::unordered_map<std::string, GLint> locations;
  GLint loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    return locations[name] = glGetUniformLocation(id, name.c_str());
  }
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // The vertex array of instanced draws, made on the first: the mesh's attributes and the
  // per-instance ones. Single draws' array never holds instance attributes, even disabled: a
  // software GL builds vertex code per array layout and files it under names that then change
  // from one run to the next.
  GLuint instancedVao = 0;
  GLsizei count = 0;
};

class GlCache {
 public:
  explicit GlCache(Log& log) : log_(log) {}
  ~GlCache() { clear(); }

  GlMesh& mesh(const std::shared_ptr<Mesh>& m);
  // `g`'s vertex array for instanced draws; `addInstanceAttributes` sets the per-instance
  // attributes on it when it is made (with `instanceVbo` bound).
  GLuint instancedVao(GlMesh& g, GLuint instanceVbo, void (*addInstanceAttributes)());
  // A texture for the image (re-uploaded when its version changes); `repeat`, `linear` sampling.
  GLuint texture(const std::shared_ptr<const Image>& img, bool repeat, bool linear);
  // The variant of `shader` for the keywords it declares among `enabled` and `renderKeywords`
  // (those the renderer switches per draw, such as SHADOWS); the magenta program (and one log
  // line) if it does not compile. Each variant is compiled on its first use.
  // Draws that differ in `drawState` (drawStateKey) get a program object each. A software GL
  // builds machine code per program and draw state and files it in its disk cache under a name
  // taken from the program as the variants compiled before it left it, so the second state of a
  // program misses at the next start, whose first state came from the cache, and is compiled
  // again; with one state per program object every name is the same from run to run.
  GlProgram& program(const std::shared_ptr<Shader>& shader, const std::set<std::string>& enabled,
                     std::span<const char* const> renderKeywords = {}, uint64_t drawState = 0);
  // A program built from source text inside the renderer.
  GlProgram& builtin(const std::string& name, const char* source, const std::string& defines = "",
                     uint64_t drawState = 0);
  // What a driver builds into a shader's code of a texture bound as texture() binds it: wrap,
  // filter, power-of-two sides, one level or a chain. Folded into a draw state by drawStateKey.
  static uint64_t samplingKey(const Image& img, bool repeat, bool linear);
  // Keeps linked programs as driver binaries in `folder` and links from them on later runs.
  void useProgramBinaries(const std::filesystem::path& folder);
  // Program objects linked and drawn ahead (gl_warm_up.h), by source hash and draw state: the
  // first program asked for with those is that very object, whose machine code for the states
  // drawn the driver has built already. dropWarmUp() deletes those no one asked for.
  void adoptWarmUp(std::map<std::pair<uint64_t, uint64_t>, GLuint> programs);
  void dropWarmUp();
  // The source hash and draw state of a program this cache made; nullopt for another.
  std::optional<std::pair<uint64_t, uint64_t>> programName(GLuint id) const;
  // What a texture holds, for textures this cache uploads and those noted here (targets).
  void noteTexture(GLuint id, TextureShape shape) { shapes_[id] = shape; }
  const TextureShape* textureShape(GLuint id) const;
  // Since the start: programs compiled from source, and programs linked from a stored binary.
  int programsCompiled() const { return compiled_; }
  int programsFromBinaries() const { return fromBinaries_; }
  // Forgets GPU copies whose CPU object is gone.
  void purge();
  void clear();

 private:
  GlProgram compile(const std::string& name, const std::string& source, const std::string& defines, uint64_t drawState,
                    bool& ok);

  template <class T, class G>
  struct Entry {
    std::weak_ptr<T> owner;
    uint64_t version = 0;
    G gl;
  };
  Log& log_;
  std::map<const Mesh*, Entry<Mesh, GlMesh>> meshes_;
  std::map<const Image*, Entry<const Image, GLuint>> textures_;
  struct ProgramEntry {
    std::weak_ptr<Shader> owner;
    GlProgram program;
  };
  std::map<std::tuple<const Shader*, std::string, uint64_t>, ProgramEntry> programs_;
  std::map<std::pair<std::string, uint64_t>, GlProgram> builtins_;
  std::set<std::string> reported_;
  std::unique_ptr<ProgramBinaryCache> binaries_;
  std::map<std::pair<uint64_t, uint64_t>, GLuint> warmed_;
  std::unordered_map<GLuint, std::pair<uint64_t, uint64_t>> names_;
  std::unordered_map<GLuint, TextureShape> shapes_;
  int compiled_ = 0, fromBinaries_ = 0;
};

}  // namespace bp
