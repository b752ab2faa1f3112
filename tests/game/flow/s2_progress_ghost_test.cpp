// The best run's ghost in the progress store: stored with a new best time and only then, replaced by a
// faster run, and an unreadable ghost read as none without touching the rest of the level's record.
#include "game/flow/s2_progress.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "game/ghost/ghost_recorder.hpp"
#include "host/prefs/preference_store.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

class S2ProgressGhostTest : public ::testing::Test {
protected:
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    S2Progress progress{&store};

    /// A ghost whose frame ends at `x`, so that tests can tell ghosts apart.
    static std::string Ghost(float x, float elapsed) {
        GhostRecorder recorder({BeamData({-1.0f, 0.0f}, {1.0f, 0.0f})}, {WheelSize::Small});
        const GhostPose wheel{{0.0f, 0.0f}, 0.0f};
        recorder.Sample(0.0f, {{0.0f, 0.5f}, 0.0f}, std::span(&wheel, 1));
        return GhostCodec::ToText(
            GhostCodec::Write(recorder.Finish(elapsed, {{x, 0.5f}, 0.0f}, std::span(&wheel, 1))));
    }
    float GhostEnd(std::int32_t level) {
        const std::optional<GhostRun> ghost = progress.LoadGhost(level);
        return ghost ? ghost->frames.back().frame.position.x : -1.0f;
    }
    void Complete(float elapsed, const std::string& ghost) {
        progress.CompleteLevel(1, elapsed, 50.0f, 90.0f, 18.0f, 70.0f, 0, ghost);
    }
};

TEST_F(S2ProgressGhostTest, TheGhostIsStoredWithEachNewBestTimeAndOnlyThen) {
    EXPECT_FALSE(progress.LoadGhost(1));
    Complete(20.0f, Ghost(10.0f, 20.0f));
    EXPECT_EQ(GhostEnd(1), 10.0f);
    Complete(25.0f, Ghost(11.0f, 25.0f)); // slower: the best run's ghost stays
    EXPECT_EQ(GhostEnd(1), 10.0f);
    Complete(20.0f, Ghost(12.0f, 20.0f)); // a tie keeps the old time and its ghost
    EXPECT_EQ(GhostEnd(1), 10.0f);
    Complete(17.5f, Ghost(13.0f, 17.5f));
    EXPECT_EQ(GhostEnd(1), 13.0f);
    EXPECT_EQ(progress.BestTime(1), 17.5f);
    EXPECT_FALSE(progress.LoadGhost(2));
    // A new best without a ghost drops the slower run's.
    progress.CompleteLevel(1, 16.0f, 50.0f, 90.0f, 18.0f, 70.0f);
    EXPECT_FALSE(progress.LoadGhost(1));
    EXPECT_EQ(progress.LoadGhostText(1), "");
}

TEST_F(S2ProgressGhostTest, AnUnreadableGhostReadsAsNoneAndHarmsNothingElse) {
    Complete(20.0f, Ghost(10.0f, 20.0f));
    const std::string good = progress.LoadGhostText(1);
    for (const std::string& damaged :
         {std::string("not a ghost!"), good.substr(0, good.size() / 2), std::string("AAAA"), std::string()}) {
        store.SetString("S2.Level.1.Ghost", damaged);
        EXPECT_FALSE(progress.LoadGhost(1)) << damaged;
        EXPECT_EQ(progress.BestTime(1), 20.0f);
        EXPECT_EQ(progress.Stars(1), 2);
        EXPECT_EQ(progress.HighestUnlocked(), 2);
    }
    Complete(19.0f, Ghost(14.0f, 19.0f));
    EXPECT_EQ(GhostEnd(1), 14.0f);
}

TEST_F(S2ProgressGhostTest, TheGhostSwitchIsOnUntilTurnedOff) {
    EXPECT_TRUE(progress.GhostsEnabled());
    progress.SetGhostsEnabled(false);
    EXPECT_FALSE(progress.GhostsEnabled());
    EXPECT_EQ(store.GetInt("S2.Ghosts"), 0);
    progress.SetGhostsEnabled(true);
    EXPECT_TRUE(progress.GhostsEnabled());
}

} // namespace
} // namespace game
