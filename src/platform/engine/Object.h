// Engine objects and the checked, weak handles (`Ref<T>`) through which behaviours refer to each other.
// A handle knows whether its target still exists; using a dead or empty handle throws MissingReference.
// Objects die only at the end of a frame (see Engine), so a handle taken in a frame stays usable in it.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace kg {

// The error a dead or empty handle raises; the engine logs it and goes on with the next callback.
struct MissingReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Readable name of a type, for messages ("Enemy", not a mangled symbol).
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

// Liveness shared between an object and every handle to it. Single-threaded, intrusive count.
class Life {
 public:
  bool alive = true;
  int count = 1;
  void Retain() { ++count; }
  void Release() {
    if (--count == 0) delete this;
  }
};

class Object {
 public:
  Object() : life_(new Life) {}
  virtual ~Object() {
    life_->alive = false;
    life_->Release();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  Life* GetLife() const { return life_; }

 private:
  Life* life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U> Ref(U* object) : Ref(object, object) {}
  // A handle to `ptr`, alive as long as `owner` is: for interfaces implemented by behaviours.
  Ref(const Object* owner, T* ptr) : life_(owner && ptr ? owner->GetLife() : nullptr), ptr_(ptr) {
    if (life_) life_->Retain();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {
    if (life_) life_->Retain();
  }
  Ref(const Ref& other) : life_(other.life_), ptr_(other.ptr_) {
    if (life_) life_->Retain();
  }
  Ref(Ref&& other) noexcept : life_(other.life_), ptr_(other.ptr_) {
    other.life_ = nullptr;
    other.ptr_ = nullptr;
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(life_, other.life_);
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~Ref() {
    if (life_) life_->Release();
  }

  bool IsAlive() const { return life_ && life_->alive; }
  explicit operator bool() const { return IsAlive(); }
  // The target, or nullptr when it is gone or was never set.
  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  T& Checked() const {
    if (!IsAlive()) {
      throw MissingReference(life_ ? TypeName<T>() + " no longer exists" : TypeName<T>() + " is not set");
    }
    return *ptr_;
  }
  // Identity of the target, also after it died (for removing a dead entry from a list).
  const T* Address() const { return ptr_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const Ref& a, const T* b) { return a.ptr_ == b; }

 private:
  template <class U>
  friend class Ref;
  Life* life_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace kg
