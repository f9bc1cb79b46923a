#pragma once
// The components of type T on an object and below it, as getComponentsInChildren finds them, kept
// between frames: found again only when the engine's components or hierarchy changed
// (Engine::componentsVersion), so a hook that goes through them every frame does not search.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace bp {

template <class T>
class CachedInChildren {
 public:
  const std::vector<T*>& of(const SceneObject& o) {
    const std::uint64_t version = o.engine().componentsVersion();
    if (&o != owner_ || version != seen_) {
      found_ = o.getComponentsInChildren<T>();
      owner_ = &o;
      seen_ = version;
    }
    return found_;
  }

 private:
  std::vector<T*> found_;
  const SceneObject* owner_ = nullptr;
  std::uint64_t seen_ = 0;
};

}  // namespace bp
