// Transforms through parents, activation, lookup, and destruction from inside callbacks.
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

// Tolerance for poses that went through a rotation, where sines and cosines leave rounding errors.
constexpr float Eps = 1e-5f;

// Writes "tag:hook" into a log shared by all recorders of a test, so one list shows the order of
// calls across components. The log is held by reference and must outlive the component, OnDestroy
// included.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDisable;

protected:
    void Awake() override { _log.push_back(_tag + ":Awake"); }
    void OnEnable() override { _log.push_back(_tag + ":OnEnable"); }
    void Start() override { _log.push_back(_tag + ":Start"); }
    void Update() override {
        _log.push_back(_tag + ":Update");
        // The entry is logged before the test's own hook runs, so whatever the hook triggers
        // appears after it. Calling an empty std::function would throw, hence the check.
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDisable() override {
        _log.push_back(_tag + ":OnDisable");
        if (onDisable)
            onDisable(*this);
    }
    void OnDestroy() override { _log.push_back(_tag + ":OnDestroy"); }

private:
    std::vector<std::string>& _log;
    std::string _tag;
};

TEST(SceneGraph, ChildTransformsComposeThroughParents) {
    Time time;
    Scene scene("t", {.time = &time});
    GameObject& root = scene.CreateObject("Root");
    root.SetLocalPosition({10.0f, 0.0f, 1.0f});
    root.SetLocalRotation(90.0f);
    root.SetLocalScale({2.0f, 2.0f});
    GameObject& child = scene.CreateObject("Child", &root);
    child.SetLocalPosition({1.0f, 0.0f, 0.5f});

    const Vec3 world = child.Position();
    // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and adds (10, 0),
    // giving (10, 2). Depth is simply added: 1 + 0.5.
    EXPECT_NEAR(world.x, 10.0f, Eps);
    EXPECT_NEAR(world.y, 2.0f, Eps);
    EXPECT_NEAR(world.z, 1.5f, Eps);
    EXPECT_NEAR(child.Rotation(), 90.0f, Eps);

    // Setting the world pose writes the matching local pose.
    child.SetPosition({10.0f, -4.0f, 0.0f});
    // The same steps backwards: (10, -4) less (10, 0) is (0, -4), turned by -90 degrees it is (-4,
    // 0), and divided by the scale of 2 it is (-2, 0).
    EXPECT_NEAR(child.LocalPosition().x, -2.0f, Eps);
    EXPECT_NEAR(child.LocalPosition().y, 0.0f, Eps);
    const Vec2 back = child.InverseTransformPoint(child.TransformPoint({0.3f, -0.7f}));
    EXPECT_NEAR(back.x, 0.3f, Eps);
    EXPECT_NEAR(back.y, -0.7f, Eps);

    // With keepWorldPose the local pose is rewritten on detaching, so the child stays where the
    // world pose above put it.
    child.SetParent(nullptr, /*keepWorldPose=*/true);
    EXPECT_NEAR(child.Position().x, 10.0f, Eps);
    EXPECT_NEAR(child.Position().y, -4.0f, Eps);
    EXPECT_NEAR(child.Rotation(), 90.0f, Eps);
}

// Bodies write their world pose through their parents every step; the parents' frame is kept between
// writes, and whatever moves or re-parents anything up the chain must show in the very next write.
TEST(SceneGraph, WorldPosesWriteTheLocalPoseAFreshParentFrameGives) {
    Time time;
    Scene scene("t", {.time = &time});
    GameObject& grand = scene.CreateObject("Grand");
    grand.SetLocalPosition({3.0f, -1.0f, 0.0f});
    GameObject& parent = scene.CreateObject("Parent", &grand);
    parent.SetLocalPosition({1.5f, 2.0f, 0.0f});
    parent.SetLocalRotation(30.0f);
    parent.SetLocalScale({1.25f, 0.8f});
    GameObject& other = scene.CreateObject("Other");
    other.SetLocalPosition({-7.0f, 4.0f, 0.0f});
    other.SetLocalRotation(-100.0f);
    GameObject& body = scene.CreateObject("Body", &parent);
    // Body and Sibling start under the same parent, so a write through one must not leave a stale
    // frame for the other. Other is a separate root, used later as a new parent.
    GameObject& sibling = scene.CreateObject("Sibling", &parent);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes build on each other, as nothing is reset between cases. By the last one Parent
    // hangs under Other, so moving Other changes the body's frame from two levels up.
    const Case cases[] = {
        {"nothing", [] {}},
        {"a sibling moved",
         [&] {
             sibling.SetLocalPosition({9.0f, 9.0f, 0.0f});
         }},
        {"the parent moved",
         [&] {
             parent.SetLocalPosition({-2.0f, 0.5f, 0.0f});
         }},
        {"the parent turned", [&] { parent.SetLocalRotation(-75.0f); }},
        {"the parent scaled",
         [&] {
             parent.SetLocalScale({2.0f, 0.5f});
         }},
        {"the grandparent turned", [&] { grand.SetLocalRotation(12.5f); }},
        {"the grandparent moved by a world pose",
         [&] {
             grand.SetWorldPose({0.25f, 8.0f}, 200.0f);
         }},
        {"the parent re-parented", [&] { parent.SetParent(&other); }},
        {"the body re-parented", [&] { body.SetParent(&grand); }},
        {"the body re-parented to the root", [&] { body.SetParent(nullptr); }},
        {"the body back under a moved parent",
         [&] {
             body.SetParent(&parent);
             other.SetLocalPosition({5.0f, 5.0f, 0.0f});
         }},
    };
    float angle = 10.0f;
    for (const Case& c : cases) {
        // The second round applies the same values again, so it writes a new pose through parents
        // that stand where they did, while the first round writes just after a real change.
        for (int write = 0; write < 2; ++write) {
            c.apply();
            // The position uses the angle before it is raised: the first round writes (3.7, -0.1)
            // with a rotation of 17.25. Each round has new values, so a write that did nothing
            // would be noticed.
            const Vec2 world{0.37f * angle, 1.0f - 0.11f * angle};
            angle += 7.25f;
            body.SetWorldPose(world, angle);
            GameObject* p = body.Parent();
            // The expected local pose comes from inverting the parent's matrix on the spot. It is
            // compared without a tolerance, so a kept frame has to give the same result as a fresh
            // one. Without a parent, local and world are the same.
            const Vec2 expected = p != nullptr ? p->LocalToWorld().Inverse().TransformPoint(world) : world;
            const float rotation = p != nullptr ? angle - p->Rotation() : angle;
            EXPECT_EQ(body.LocalPosition().XY(), expected) << c.change;
            EXPECT_EQ(body.LocalRotation(), rotation) << c.change;

            sibling.SetPosition({world.x, world.y, 0.0f});
            // Sibling is never re-parented, so its parent needs no null check, even in the cases
            // where the body has none.
            const Vec2 siblingExpected = sibling.Parent()->LocalToWorld().Inverse().TransformPoint(world);
            EXPECT_EQ(sibling.LocalPosition().XY(), siblingExpected) << c.change;
        }
    }
}

TEST(SceneGraph, ActivationFollowsParentsAndFiresEnableDisable) {
    std::vector<std::string> log; // outlives the scene, whose teardown still reports
    Scene scene("t", {});
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent);
    Recorder& r = child.AddComponent<Recorder>(log, "c");
    // Adding a component to an active object calls Awake and OnEnable at once; Start is left for
    // an update.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));

    log.clear();
    // Turning off the parent leaves the child's own flag set and changes only its state in the
    // hierarchy, which is why the child comes back with the parent without being activated itself.
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_FALSE(r.IsActiveAndEnabled());
    // This pass runs while the component is inactive and must add nothing to the log, not even the
    // Start still owed.
    scene.RunUpdate();
    parent.SetActive(true);
    scene.RunUpdate();
    // Start waits for the first frame in which the component is live.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnEnable", "c:Start", "c:Update"}));

    log.clear();
    r.SetEnabled(false);
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
}

TEST(SceneGraph, FindsByNameAndPath) {
    Scene scene("t", {});
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B", &a);
    GameObject& c = scene.CreateObject("C", &b);
    scene.CreateObject("C"); // a shallower object with the same name wins a plain lookup
    EXPECT_EQ(scene.Find("A/B/C"), &c);
    EXPECT_EQ(scene.Find("B"), &b);
    EXPECT_NE(scene.Find("C"), &c);
    EXPECT_EQ(scene.Find("A/X"), nullptr);
    // Destroying B takes C with it for lookups, and no flush is needed before both stop being
    // found.
    scene.Destroy(b);
    EXPECT_EQ(scene.Find("A/B/C"), nullptr);
    EXPECT_EQ(scene.Find("B"), nullptr);
}

class Marker : public Component {};
// Derives from Marker so that a search for the base type must also find components of a derived
// one.
class SpecialMarker : public Marker {};

// What a fade over a visual's whole tree walks: itself and every descendant, depth first.
TEST(SceneGraph, ComponentsInChildrenWalkTheTreeDepthFirstAndSkipTheInactiveAndTheDestroyed) {
    Scene scene("t", {});
    GameObject& root = scene.CreateObject("Guide");
    Marker& onRoot = root.AddComponent<Marker>();
    GameObject& wheel = scene.CreateObject("Wheel", &root);
    GameObject& rim = scene.CreateObject("Rim", &wheel);
    // Wheel has no marker itself, but the walk still goes down through it. Rim therefore comes
    // before Engine, although it is deeper in the tree.
    SpecialMarker& onRim = rim.AddComponent<SpecialMarker>();
    GameObject& engine = scene.CreateObject("Engine", &root);
    Marker& onEngine = engine.AddComponent<Marker>();
    GameObject& gone = scene.CreateObject("Gone", &root);
    gone.AddComponent<Marker>();
    // Destroyed but not yet flushed, so the searches below must skip an object that may still be
    // in memory. Asking for inactive ones as well does not bring it back.
    scene.Destroy(gone);

    using List = std::vector<Marker*>;
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (List{&onRoot, &onRim, &onEngine}));
    EXPECT_EQ(wheel.GetComponentsInChildren<SpecialMarker>(), (std::vector<SpecialMarker*>{&onRim}));
    wheel.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (List{&onRoot, &onEngine}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (List{&onRoot, &onRim, &onEngine}));
    EXPECT_TRUE(rim.GetComponentsInChildren<Marker>().empty()) << "inactive through its parent";
    EXPECT_EQ(rim.GetComponentsInChildren<Marker>(true), (List{&onRim}));
}

TEST(SceneGraph, DestroyingReadsAsGoneAtOnceAndFreesAtTheSafePoint) {
    std::vector<std::string> log; // outlives the scene, whose teardown still reports
    Scene scene("t", {});
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent);
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childComponent(child.AddComponent<Recorder>(log, "c"));
    log.clear();

    // Destroying the parent reaches the child's component at once: its handle reads empty and
    // OnDisable runs. OnDestroy waits for FlushDestroyed.
    scene.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    scene.RunUpdate(); // no callbacks for the destroyed component
    EXPECT_EQ(log.size(), 1u);
    scene.FlushDestroyed();
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST(SceneGraph, DestroyFromCallbacksIsSafe) {
    std::vector<std::string> log; // outlives the scene, whose teardown still reports
    Scene scene("t", {});
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    Recorder& ra = a.AddComponent<Recorder>(log, "a");
    Recorder& rb = b.AddComponent<Recorder>(log, "b");
    Ref<Recorder> rbRef(rb);
    // A destroys itself and B (which comes later in the same dispatch) during its update;
    // B's disable handler creates a new object, which must survive.
    ra.onUpdate = [&](Recorder& self) {
        // The object is destroyed while its own hook is still running. That works because
        // destruction only marks it here and the memory is released at the flush, after the pass
        // has ended.
        scene.Destroy(self.Object());
        scene.Destroy(b);
    };
    // Runs inside the second Destroy call above, so a root is added to the scene in the middle of
    // both a destruction and an update pass.
    rb.onDisable = [&](Recorder&) { scene.CreateObject("Spawned"); };
    scene.RunUpdate();
    EXPECT_FALSE(rbRef);
    scene.FlushDestroyed();
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.Roots()[0]->Name(), "Spawned");
    // B was still waiting for its turn when A destroyed it, so the pass has to check again before
    // calling each component.
    for (const auto& line : log)
        EXPECT_NE(line, "b:Update");
}

TEST(SceneGraph, HandlesOutliveTheScene) {
    Ref<GameObject> ref;
    {
        Scene scene("t", {});
        // The handle is declared outside the block, so it is still there when the scene and its
        // object have ended.
        ref = scene.CreateObject("X");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

// However a handle was made, copied, moved or assigned, it reads its target until the target goes.
TEST(SceneGraph, HandlesMadeEveryWayReadTheirTargetUntilItIsDestroyed) {
    Scene scene("t", {});
    GameObject& target = scene.CreateObject("Target");
    GameObject& gone = scene.CreateObject("Gone");
    scene.Destroy(gone);

    Ref<GameObject> made(target);
    Ref<GameObject> copied(made);
    Ref<GameObject> moved(std::move(copied));
    Ref<GameObject> assigned;
    assigned = moved;
    Ref<GameObject> moveAssigned;
    moveAssigned = std::move(assigned);
    const Ref<const GameObject> converted(made);
    const Ref<GameObject> empty;
    // Made from an object already destroyed but not flushed, so it must read empty from the start
    // and not only after the memory is released.
    const Ref<GameObject> toTheGone(gone);
    Ref<GameObject> reset(target);
    reset.Reset();

    using Refs = std::initializer_list<const Ref<GameObject>*>;
    // The moved-from handles copied and assigned are listed as live on purpose: moving a handle
    // leaves the source pointing at the target, just as copying does.
    const Refs live{&made, &copied, &moved, &assigned, &moveAssigned};
    for (const Ref<GameObject>* ref : live)
        EXPECT_EQ(ref->Get(), &target);
    EXPECT_EQ(converted.Get(), &target);
    for (const Ref<GameObject>* ref : Refs{&empty, &toTheGone, &reset})
        EXPECT_EQ(ref->Get(), nullptr);

    // No flush follows, so the handles must read empty from the moment of destruction.
    scene.Destroy(target);
    for (const Ref<GameObject>* ref : live)
        EXPECT_EQ(ref->Get(), nullptr);
    EXPECT_EQ(converted.Get(), nullptr);
    EXPECT_FALSE(made);
    EXPECT_TRUE(made == nullptr);

    // A target that ends without being destroyed through a scene reads as gone all the same.
    struct Loose : Trackable {};
    Ref<Loose> loose;
    {
        Loose held;
        loose = &held;
        EXPECT_EQ(loose.Get(), &held);
    }
    EXPECT_EQ(loose.Get(), nullptr);
}

TEST(SceneGraph, ComponentsAddedDuringAPassJoinFromTheNextPass) {
    std::vector<std::string> log; // outlives the scene, whose teardown still reports
    Scene scene("t", {});
    GameObject& a = scene.CreateObject("A");
    Recorder& ra = a.AddComponent<Recorder>(log, "a");
    ra.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.Object().AddComponent<Recorder>(log, "late");
    };
    scene.RunUpdate();
    log.clear();
    scene.RunUpdate();
    // The late component owes its Start, and that runs ahead of every update in the pass, even
    // that of a, which was created first. The updates then follow creation order.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Start", "a:Update", "late:Update"}));
}

TEST(SceneGraph, ComponentsEnabledDuringAPassRunInItOnlyAfterTheOneThatEnabledThem) {
    std::vector<std::string> log;
    Scene scene("t", {});
    GameObject& object = scene.CreateObject("O");
    Recorder& a = object.AddComponent<Recorder>(log, "a");
    Recorder& b = object.AddComponent<Recorder>(log, "b");
    Recorder& c = object.AddComponent<Recorder>(log, "c");
    // Uses up the three Start calls, so the later logs hold only updates and enable changes.
    scene.RunUpdate();
    a.SetEnabled(false);
    c.SetEnabled(false);
    scene.RunUpdate();
    b.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        a.SetEnabled(true);
        c.SetEnabled(true);
    };
    log.clear();
    scene.RunUpdate();
    // As a walk over every component in creation order: a was passed already, c comes after b.
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update", "a:OnEnable", "c:OnEnable", "c:Update"}));
    log.clear();
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}));
}

TEST(SceneGraph, ComponentsDisabledOrDestroyedDuringAPassAreNotCalledInIt) {
    struct Quiet : Component {}; // no hooks of its own: the scene stops calling it after its first pass
    std::vector<std::string> log;
    Scene scene("t", {});
    GameObject& object = scene.CreateObject("O");
    Recorder& a = object.AddComponent<Recorder>(log, "a");
    // Placed between a and b so that, once the scene drops it from its passes, the recorders on
    // either side must still each be called once and in order.
    object.AddComponent<Quiet>();
    Recorder& b = object.AddComponent<Recorder>(log, "b");
    Recorder& c = object.AddComponent<Recorder>(log, "c");
    Recorder& d = object.AddComponent<Recorder>(log, "d");
    scene.RunUpdate();
    log.clear();
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "b:Update", "c:Update", "d:Update"}));
    // Each hook clears itself last: clearing frees the running function.
    a.onUpdate = [&](Recorder& self) {
        // Both targets come later in the pass than a. c is only disabled and can return, while d
        // is destroyed; each gets OnDisable at once and neither is updated.
        c.SetEnabled(false);
        scene.Destroy(d);
        self.onUpdate = nullptr;
    };
    log.clear();
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "c:OnDisable", "d:OnDisable", "b:Update"}));
    log.clear();
    // Only d reports OnDestroy here. c is still part of the scene, but stays silent in the next
    // pass because it is disabled.
    scene.FlushDestroyed();
    scene.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"d:OnDestroy", "a:Update", "b:Update"}));
    b.onUpdate = [&](Recorder& self) {
        // A component may turn itself off during its own update, so OnDisable follows its Update
        // entry directly. c comes after b in creation order, so it still runs in this pass.
        self.SetEnabled(false);
        c.SetEnabled(true);
        self.onUpdate = nullptr;
    };
    log.clear();
    scene.RunUpdate();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Update", "b:Update", "b:OnDisable", "c:OnEnable", "c:Update"}));
}

} // namespace
} // namespace host
