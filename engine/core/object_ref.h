#pragma once
// Handles to scene objects and components that go empty when their target is destroyed.
//
// Every EngineObject owns a life token; a Ref keeps a weak pointer to it next to the raw pointer,
// so reading a Ref after its target was freed yields nullptr instead of a dangling pointer.

#include <memory>
#include <type_traits>

namespace bp {

class EngineObject {
 public:
  EngineObject() : life_(std::make_shared<char>(0)) {}
  virtual ~EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  const std::shared_ptr<void>& lifeToken() const { return life_; }
  // Destroy was called; the object goes away at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

 protected:
  bool destroyPending_ = false;

 private:
  std::shared_ptr<void> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const EngineObject*>(target)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace bp
