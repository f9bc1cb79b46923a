#pragma once
// What a field reader needs while a scene or template is built: where it is (for error messages),
// the assets, and a list of object references to resolve once every object exists.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bp {

class Assets;
class Engine;
class SceneObject;
class Scene;

// A scene file error; the message names the file, the object and the field.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  LoadContext(Engine& engine, Scene& scene, std::string file)
      : engine(engine), scene(scene), file(std::move(file)) {}

  Engine& engine;
  Scene& scene;
  std::string file;
  std::string objectPath;  // of the object being built
  std::string component;   // type being filled, if any
  std::string field;       // field being read, if any
  // References resolve relative to this object (a template's root); nullptr = the scene's roots.
  SceneObject* scope = nullptr;

  Assets& assets() const;

  // Throws a LoadError that says where: "file: object 'A/B': Type.field: what".
  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const;

  // Assigns `assign(target)` once all objects exist. `assign` returns an error text or "".
  void deferRef(std::string path, std::function<std::string(SceneObject*)> assign);
  // Runs the deferred assignments; throws on a missing object.
  void resolveRefs();

 private:
  struct Fixup {
    std::string path;
    SceneObject* scope;
    std::string where;
    std::function<std::string(SceneObject*)> assign;
  };
  std::vector<Fixup> fixups_;
};

}  // namespace bp
