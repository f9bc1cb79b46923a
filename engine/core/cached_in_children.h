#pragma once
// The components of type T on an object and below it, as getComponentsInChildren finds them, kept
// between frames so that a hook going through them every frame does not search. For a final T the
// list is found again only when T's own stamp moved (componentTypeVersion: a T added, removed or
// destroyed, or an object holding one shown, hidden, moved or torn down); for a T that others derive
// from, whenever anything about components or the hierarchy changed (Engine::componentsVersion).

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_slot.h"
#include "engine/core/type_version.h"

namespace bp {

template <class T>
class CachedInChildren {
 public:
  const std::vector<T*>& of(const SceneObject& o) {
    const std::uint64_t version = stamp(o);
    if (&o != owner_ || version != seen_) {
      found_ = o.getComponentsInChildren<T>();
      owner_ = &o;
      seen_ = version;
    }
    return found_;
  }

 private:
  static std::uint64_t stamp(const SceneObject& o) {
    // Stamps are per exact type: a subclass of T would move its own, not T's.
    if constexpr (std::is_final_v<T>)
      return componentTypeVersion(typeSlotOf<T>());
    else
      return o.engine().componentsVersion();
  }

  std::vector<T*> found_;
  const SceneObject* owner_ = nullptr;
  std::uint64_t seen_ = 0;
};

}  // namespace bp
