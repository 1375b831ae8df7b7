#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Liveness record shared by an object and every handle to it; outlives the object so a handle
// to a destroyed object reads as absent instead of dangling.
struct Life {
    bool alive = true;
};

// Base of everything that can be destroyed: nodes and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run, never reused.
    uint64_t InstanceId() const { return instanceId_; }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeRecord() const { return life_; }
    // Live object by instance id, or null (copies use it for references outside themselves).
    static Object* Find(uint64_t instanceId);

private:
    friend class World;
    void MarkDead() { life_->alive = false; }

    std::shared_ptr<Life> life_;
    uint64_t instanceId_;
};

// Handle that tests as absent once its object is destroyed (at the end of the frame in which
// Destroy was asked). Compare against nullptr or test in a condition before use.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->LifeRecord() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.LifeShared()) {}

    bool Alive() const { return ptr_ && life_->alive; }
    explicit operator bool() const { return Alive(); }
    T* Get() const { return Alive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Identity, valid even after destruction (for removing stale entries from lists).
    T* Raw() const { return ptr_; }
    const std::shared_ptr<Life>& LifeShared() const { return life_; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    friend bool operator==(const Ref& a, const Ref& b) {
        // Two absent handles are equal, as are two handles to the same live object.
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

} // namespace Engine
