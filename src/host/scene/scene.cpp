// Object creation and deferred destruction, and the lifecycle dispatch of a scene's components.
#include "host/scene/scene.hpp"

#include "host/time/time.hpp"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace host {

Scene::Scene(std::string name, HostServices services) : _name(std::move(name)), _services(services) {}

Scene::~Scene() {
    _tearingDown = true;
    for (auto& root : _roots)
        if (!root->_destroyed)
            MarkDestroyed(*root);
    FlushDestroyed();
    // Systems go last, newest first, so that nothing registered with them is left.
    while (!_systems.empty())
        _systems.pop_back();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject& result = *object;
    if (parent != nullptr) {
        result._parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    return result;
}

void Scene::Destroy(GameObject& object) {
    if (!object._destroyed)
        MarkDestroyed(object);
}

void Scene::Destroy(Component& component) {
    if (!component._destroyed)
        MarkDestroyed(component);
}

void Scene::Register(Component& component) {
    component._order = _nextOrder++;
    _dispatch.push_back(&component);
    _unstarted.push_back(&component);
    ++_membership;
}

void Scene::RefreshComponent(Component& c) {
    const bool live = !c._destroyed && c.IsActiveAndEnabled();
    if (live && !c._live) {
        c._live = true;
        ++_membership;
        ++_wentLive;
        if (!c._started)
            _startDue = true;
        c.OnEnable();
    } else if (!live && c._live) {
        c._live = false;
        ++_membership;
        c.OnDisable();
    }
}

void Scene::RefreshActivation(GameObject& object) {
    // Callbacks may add components or children; index loops keep that safe.
    for (std::size_t i = 0; i < object._components.size(); ++i)
        RefreshComponent(*object._components[i]);
    for (std::size_t i = 0; i < object._children.size(); ++i)
        RefreshActivation(*object._children[i]);
}

void Scene::MarkDestroyed(Component& c) {
    c._destroyed = true;
    RefreshComponent(c);
    c.DropLife();
    _doomed.insert(&c);
    _hasDestroyed = true;
}

void Scene::MarkDestroyed(GameObject& object) {
    object._destroyed = true;
    // Mark the whole subtree first so that OnDisable handlers see a consistent picture.
    for (std::size_t i = 0; i < object._children.size(); ++i)
        if (!object._children[i]->_destroyed)
            MarkDestroyed(*object._children[i]);
    for (std::size_t i = 0; i < object._components.size(); ++i)
        if (!object._components[i]->_destroyed)
            MarkDestroyed(*object._components[i]);
    object.DropLife();
    _hasDestroyed = true;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const GameObject* current = nullptr;
        std::string_view rest = nameOrPath;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            const GameObject* next = nullptr;
            if (current == nullptr) {
                for (const auto& root : _roots)
                    if (!root->_destroyed && root->_name == part) {
                        next = root.get();
                        break;
                    }
            } else {
                next = current->FindChild(part);
            }
            if (next == nullptr)
                return nullptr;
            current = next;
        }
        return const_cast<GameObject*>(current);
    }
    // Breadth-first, so the shallowest match wins.
    std::vector<const GameObject*> frontier;
    for (const auto& root : _roots)
        frontier.push_back(root.get());
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const GameObject* o = frontier[i];
        if (o->_destroyed)
            continue;
        if (o->_name == nameOrPath)
            return const_cast<GameObject*>(o);
        for (const auto& child : o->_children)
            frontier.push_back(child.get());
    }
    return nullptr;
}

void Scene::StartPending() {
    if (!_startDue)
        return;
    _startDue = false;
    // Starts added during this pass wait for the next one, as components added during a phase do.
    const std::size_t count = _unstarted.size();
    bool started = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _unstarted[i];
        if (!c->_started && c->_live) {
            c->_started = true;
            started = true;
            c->Start();
        }
    }
    // The phases' lists hold started components only.
    if (started)
        ++_membership;
    std::erase_if(_unstarted, [](const Component* c) { return c->_started; });
}

// Calls exactly the components a walk over every component in creation order would call: those
// started, live and wanting the hook. `_live` is kept by RefreshComponent in step with
// IsActiveAndEnabled, without walking the parents. The flag and the hook are template arguments, so
// that each phase's walk reads its flag at a fixed place and makes a plain virtual call.
template <bool Component::*Has, Scene::Hook Call> void Scene::Dispatch(Phase& phase) {
    StartPending();
    if (phase.builtAt != _membership)
        MakePhaseList(phase, Has);
    // Components added during this pass join from the next pass on. Kept with the phase rather than in
    // locals, so that the common pass holds nothing across its calls but where it is.
    phase.passCount = _dispatch.size();
    phase.passWentLive = _wentLive;
    const std::uint64_t builtAt = phase.builtAt;
    // Every change of a component's life, start or hook flag moves the membership count, so while it
    // stands still every listed component is due its call: the common pass checks nothing else.
    std::size_t i = 0;
    while (i < phase.list.size() && _membership == builtAt)
        (phase.list[i++]->*Call)();
    if (_membership != builtAt)
        FinishChangedPass(phase, i, Has, Call);
}

// A call changed who takes part: the rest of the pass asks each component, and a component made live
// hands the rest of the pass over to a walk of every component.
void Scene::FinishChangedPass(const Phase& phase, std::size_t next, bool Component::*has, Hook call) {
    const Component* last = phase.list[next - 1];
    for (std::size_t i = next;; ++i) {
        if (_wentLive != phase.passWentLive) {
            FinishPassAfter(*last, phase.passCount, has, call);
            return;
        }
        if (i >= phase.list.size())
            return;
        Component* c = phase.list[i];
        if (!(c->_started && c->_live && c->*has))
            continue;
        (c->*call)();
        last = c;
    }
}

void Scene::MakePhaseList(Phase& phase, bool Component::*has) {
    phase.list.clear();
    for (Component* c : _dispatch)
        if (c->_live && c->_started && c->*has)
            phase.list.push_back(c);
    phase.builtAt = _membership;
}

// A call made another component live, which the list does not hold: the rest of the pass walks every
// component after the last one called, as if the list had never been made.
void Scene::FinishPassAfter(const Component& last, std::size_t allCount, bool Component::*has, Hook call) {
    const auto next =
        std::upper_bound(_dispatch.begin(), _dispatch.begin() + static_cast<std::ptrdiff_t>(allCount), &last,
                         [](const Component* a, const Component* b) { return a->_order < b->_order; });
    for (auto j = static_cast<std::size_t>(next - _dispatch.begin()); j < allCount; ++j) {
        Component* d = _dispatch[j];
        if (d->_started && d->_live && d->*has)
            (d->*call)();
    }
}

void Scene::RunFixedStep() {
    assert(_services.time != nullptr);
    Time& time = *_services.time;
    time.BeginFixedStep();
    RunFixedUpdate(time.FixedDeltaTime());
    time.EndFixedStep();
    FlushDestroyed();
}

void Scene::RunFixedUpdate(float deltaTime) {
    Dispatch<&Component::_hasFixedUpdate, &Component::FixedUpdate>(_fixedUpdaters);
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->FixedStep(deltaTime);
}

void Scene::RunUpdate() {
    Dispatch<&Component::_hasUpdate, &Component::Update>(_updaters);
}

void Scene::RunGui() {
    Dispatch<&Component::_hasGui, &Component::OnGui>(_guiHandlers);
}

void Scene::RunApplicationPause() {
    StartPending();
    const std::size_t count = _dispatch.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _dispatch[i];
        if (c->_started && c->_live)
            c->OnApplicationPause();
    }
}

void Scene::RunBeforeRender(float alpha) {
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->BeforeRender(alpha);
}

void Scene::ReleaseDestroyedIn(std::vector<std::unique_ptr<GameObject>>& list) {
    // OnDestroy handlers may destroy or create more; everything here loops by index and frees only
    // what has heard its OnDestroy, so anything marked meanwhile waits for the next round.
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject& o = *list[i];
        if (o._destroyed)
            continue;
        for (std::size_t j = 0; j < o._components.size(); ++j) {
            Component& c = *o._components[j];
            if (c._destroyed && !c._released) {
                c._released = true;
                c.OnDestroy();
            }
        }
        std::erase_if(o._components, [](const auto& c) { return c->_released; });
        ReleaseDestroyedIn(o._children);
    }
    std::vector<GameObject*> dyingObjects;
    for (auto& o : list)
        if (o->_destroyed && !o->_released)
            dyingObjects.push_back(o.get());
    std::vector<Component*> dying;
    for (std::size_t i = 0; i < dyingObjects.size(); ++i) {
        GameObject& o = *dyingObjects[i];
        o._released = true;
        for (auto& c : o._components)
            dying.push_back(c.get());
        for (auto& child : o._children)
            dyingObjects.push_back(child.get());
    }
    for (Component* c : dying)
        if (!c->_released) {
            c->_released = true;
            c->OnDestroy();
        }
    std::erase_if(list, [](const auto& o) { return o->_released; });
}

void Scene::ReleaseDestroyed() {
    // Pointers in _dispatch are only compared here, never followed, so a component freed in an
    // earlier round of this loop is dropped from it safely.
    while (_hasDestroyed) {
        _hasDestroyed = false;
        std::unordered_set<Component*> doomed;
        doomed.swap(_doomed);
        const auto isDoomed = [&doomed](Component* c) { return doomed.contains(c); };
        std::erase_if(_dispatch, isDoomed);
        std::erase_if(_unstarted, isDoomed);
        // The phases' lists may hold what was freed; they are made again before their next use.
        ++_membership;
        ReleaseDestroyedIn(_roots);
    }
}

} // namespace host
