// Checked handles: a Ref to a scene object or component reads as gone once its target is destroyed,
// and never dangles, even after the whole scene is unloaded.
#pragma once

#include <cassert>
#include <memory>

namespace host {

/// Base of everything a Ref can point at. Destroying the target drops its life token at once.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    /// False from the moment the target is destroyed, though its memory lives to the end of the frame.
    bool IsAlive() const { return _life != nullptr; }

protected:
    void DropLife() { _life.reset(); }

private:
    template <class T> friend class Ref;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target != nullptr)
            _life = static_cast<const Trackable*>(target)->_life;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when it was never set or has been destroyed.
    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    T* _target = nullptr;
    std::weak_ptr<char> _life;
};

} // namespace host
