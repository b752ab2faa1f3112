// A scene: owns its objects and its systems, and dispatches the lifecycle of its components.
#pragma once

#include "host/scene/game_object.hpp"
#include "host/scene/host_services.hpp"
#include "host/scene/scene_system.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace host {

/// Destruction is deferred: Destroy marks the object (with its children and components) gone at
/// once — handles read as null, no further callbacks run, OnDisable and OnDestroy fire immediately —
/// and the memory is released at the next safe point: after each fixed step, after the frame's
/// updates and after its GUI passes. It is therefore safe to destroy anything from any callback.
class Scene {
public:
    Scene(std::string name, HostServices services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    const HostServices& Host() const { return _services; }

    /// Creates an object at the local origin of its parent (null: the scene root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// Finds a live object by name anywhere in the scene, or by a path "Root/Child/Grandchild"
    /// from a root object. Inactive objects are found too.
    GameObject* Find(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }

    /// Rises with every change of the own transform of an object that is watched (WatchTransform).
    std::uint64_t WatchedTransformChanges() const { return _watchedTransformChanges; }

    /// The scene's system of type S, created on first use with S(Scene&).
    template <class S> S& System() {
        const std::type_index key(typeid(S));
        for (auto& entry : _systems)
            if (entry.key == key)
                return static_cast<S&>(*entry.system);
        auto system = std::make_unique<S>(*this);
        S& result = *system;
        _systems.push_back({key, std::move(system)});
        return result;
    }
    /// The system of type S if one exists.
    template <class S> S* FindSystem() const {
        for (auto& entry : _systems)
            if (entry.key == std::type_index(typeid(S)))
                return static_cast<S*>(entry.system.get());
        return nullptr;
    }

    /// Calls fn for every live, active and enabled component of type T, in creation order.
    template <class T, class Fn> void ForEach(Fn&& fn) const {
        for (Component* c : _dispatch)
            if (c->_live)
                if (auto* typed = dynamic_cast<T*>(c))
                    fn(*typed);
    }

    // The frame's phases, driven by the runtime (and by tests).
    /// Runs Start on every live component that has not started yet. Every phase below does this
    /// first; the runtime also calls it right after building a scene mid-frame, so the scene's
    /// first drawn frame already shows what its controllers set up.
    void RunStart() { StartPending(); }
    void RunFixedUpdate(float deltaTime);
    void RunUpdate();
    void RunGui();
    void RunBeforeRender(float alpha);
    void RunApplicationPause();
    /// Releases what was destroyed since the last safe point (a few times a frame; mostly nothing).
    void FlushDestroyed() {
        if (_hasDestroyed)
            ReleaseDestroyed();
    }
    /// One fixed step as every loop runs it: the components' FixedUpdate and the physics step inside the
    /// time service's fixed step, then the safe point. The scene must have its time service.
    void RunFixedStep();

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        std::type_index key;
        std::unique_ptr<SceneSystem> system;
    };

    void Register(Component& component);
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    void StartPending();
    /// The components one phase calls: those live and wanting the call when the list was made.
    struct Phase {
        std::vector<Component*> list;
        std::uint64_t builtAt = 0; // _membership when made; 0: never
        // At the start of the latest pass: how many components there were, and the count of those gone live.
        std::size_t passCount = 0;
        std::uint64_t passWentLive = 0;
    };
    using Hook = void (Component::*)();
    template <bool Component::*Has, Hook Call> void Dispatch(Phase& phase);
    void MakePhaseList(Phase& phase, bool Component::*has);
    void FinishChangedPass(const Phase& phase, std::size_t next, bool Component::*has, Hook call);
    void FinishPassAfter(const Component& last, std::size_t allCount, bool Component::*has, Hook call);
    void ReleaseDestroyed();
    void ReleaseDestroyedIn(std::vector<std::unique_ptr<GameObject>>& list);

    std::string _name;
    HostServices _services;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _dispatch;      // live components in creation order
    std::unordered_set<Component*> _doomed; // destroyed, still in _dispatch and the lists below
    // The same order, without what needs no call: components not started yet, and for each phase
    // the live ones whose hook may still do something. A scene of hundreds of sprites and hidden
    // panels then walks only its handful of running behaviours in each phase.
    std::vector<Component*> _unstarted;
    bool _startDue = false; // a component went live before its Start
    // Counts changes of who is registered, live or started, or of a hook's flag.
    std::uint64_t _membership = 1;
    std::uint64_t _wentLive = 0; // counts components going live
    Phase _fixedUpdaters;
    Phase _updaters;
    Phase _guiHandlers;
    std::vector<SystemEntry> _systems;
    std::uint64_t _nextOrder = 1;
    std::uint64_t _watchedTransformChanges = 0;
    std::uint64_t _transformClock = 0; // ticks with every object's move or re-parenting
    bool _hasDestroyed = false;
    bool _tearingDown = false;
};

} // namespace host
