// Checked handles: a Ref to a scene object or component reads as gone once its target is destroyed,
// and never dangles, even after the whole scene is unloaded.
#pragma once

#include <cassert>
#include <memory>

namespace host {

/// What a Ref that never had a target reads: gone.
inline constexpr bool NeverAlive = false;

/// Base of everything a Ref can point at. Destroying the target drops its life token at once.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    // Whatever ends a target's life, its Refs read it as gone from then on.
    virtual ~Trackable() { DropLife(); }

    /// False from the moment the target is destroyed, though its memory lives to the end of the frame.
    bool IsAlive() const { return _life != nullptr; }

protected:
    void DropLife() {
        if (_life) {
            *_life = false;
            _life.reset();
        }
    }

private:
    template <class T> friend class Ref;
    // Shared with the Refs to this target, which keep the flag (not the target) for as long as they live.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

/// Reading a Ref is one look at its target's life flag: game code reads bodies and controllers through
/// Refs many times a frame.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr && static_cast<const Trackable*>(target)->_life) {
            _target = target;
            _alive = static_cast<const Trackable*>(target)->_life;
        }
    }
    Ref(T& target) : Ref(&target) {}
    // Copies only: a moved-from Ref would have no flag to read, so a move copies.
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when it was never set or has been destroyed.
    T* Get() const { return *_alive ? _target : nullptr; }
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
    // Never empty, so that reading needs no test for it: without a target it shares nothing and points
    // at NeverAlive.
    std::shared_ptr<const bool> _alive{std::shared_ptr<const bool>(), &NeverAlive};
};

} // namespace host
