#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/text.h"
#include "game/championships/coin_flip.h"

namespace Vrek {
namespace {

class CoinFlipTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Entity& object = eng::Entity::Create("Coin");
        object.GetTransform().SetRotation(eng::Quat::Euler(0, 30, 0));
        coin_ = &object.AddComponent<CoinFlip>();
        coin_->HeadsOrTailsText = &eng::Entity::Create("Result").AddComponent<eng::Text>();
        for (auto* button : {&coin_->HeadsButton, &coin_->TailsButton, &coin_->StartRaceButton})
            *button = &eng::Entity::Create("Button");
        RunFrames(1);
    }

    float Height() const { return coin_->GetTransform().Position().y; }
    eng::Vec3 FaceNormal() const { return coin_->GetTransform().Rotation() * eng::Vec3::Up(); }

    void Toss(bool heads, bool called) {
        coin_->playerChoseHeads = called;
        coin_->isHeads = heads;
        coin_->flip = true;
    }

    CoinFlip* coin_ = nullptr;
};

TEST_F(CoinFlipTest, StartsWithTheCallsShownAndTheStartHidden) {
    EXPECT_TRUE(coin_->HeadsButton->ActiveSelf());
    EXPECT_TRUE(coin_->TailsButton->ActiveSelf());
    EXPECT_FALSE(coin_->StartRaceButton->ActiveSelf());
    EXPECT_FLOAT_EQ(coin_->landHeight, 0.05f);
}

// From the floor the coin rises at 3 units a second to a height of 3, falls at the same speed to
// 0.05 or below, spinning all the while, and reveals the start in the frame it lands.
TEST_F(CoinFlipTest, RisesToThreeFallsBackAndLandsWithTheStartShown) {
    Toss(true, true);
    RunFrames(1);
    EXPECT_FALSE(coin_->HeadsButton->ActiveSelf()) << "the calls hide once the toss runs";
    EXPECT_FALSE(coin_->TailsButton->ActiveSelf());
    EXPECT_NEAR(Height(), 3 * kFrame, 1e-4f);

    float highest = 0;
    int frames = 1;
    while (coin_->flip && frames < 1000) {
        const eng::Quat before = coin_->GetTransform().Rotation();
        RunFrames(1);
        ++frames;
        highest = std::max(highest, Height());
        if (coin_->flip) {
            EXPECT_NEAR(eng::Quat::Angle(before, coin_->GetTransform().Rotation()),
                        std::fmod(2000 * kFrame, 360.0f), 0.05f)
                << "spins at 2000 degrees a second";
            EXPECT_FALSE(coin_->StartRaceButton->ActiveSelf()) << "frame " << frames;
        }
    }
    EXPECT_FALSE(coin_->flip);
    EXPECT_TRUE(coin_->StartRaceButton->ActiveSelf()) << "shown in the landing frame";
    EXPECT_LE(Height(), 0.05f);
    EXPECT_GE(highest, 3.0f);
    EXPECT_LT(highest, 3.0f + 3 * kFrame + 1e-4f);
    // Up to 3 and back down at 3 units a second: two seconds, give or take the frames of the
    // turn and the landing.
    EXPECT_NEAR(frames * kFrame, 2.0f, 4 * kFrame);
    EXPECT_EQ(coin_->HeadsOrTailsText->GetText(), "Heads! Player's Team Starts on Pole");
}

TEST_F(CoinFlipTest, TailsRestsTurnedOverAboutItsOwnXAxis) {
    const eng::Quat start = coin_->GetTransform().Rotation();
    const eng::Vec3 up = FaceNormal();
    Toss(false, true);
    ASSERT_TRUE(RunUntil([&] { return !coin_->flip; }));
    RunFrames(1);
    const eng::Quat rest = coin_->GetTransform().Rotation();
    EXPECT_NEAR(eng::Quat::Angle(start, rest), 180, 0.01f);
    EXPECT_NEAR(eng::Vec3::Dot(FaceNormal(), up), -1, 1e-5f) << "the other face shows";
    EXPECT_EQ(rest, start * eng::Quat::AngleAxis(180, eng::Vec3::Right()));
    EXPECT_EQ(coin_->RestRotation(true), start);
}

TEST_F(CoinFlipTest, TextsByOutcomeAndCall) {
    struct Case {
        bool heads;
        bool called;
        const char* text;
    };
    for (const Case& c : {
             Case{true, true, "Heads! Player's Team Starts on Pole"},
             Case{true, false, "Heads! Opponent's Team Starts on Pole"},
             Case{false, true, "Tails! Opponent's Team Starts on Pole"},
             Case{false, false, "Tails! Player's Team Starts on Pole"},
         }) {
        EXPECT_EQ(CoinFlip::ResultText(c.heads, c.called), c.text);
    }
}

// The rise is spent once: a second toss falls from where the coin is, and a coin already on the
// floor lands at once.
TEST_F(CoinFlipTest, ASecondTossSkipsTheRise) {
    Toss(true, false);
    ASSERT_TRUE(RunUntil([&] { return !coin_->flip; }));
    Toss(false, false);
    RunFrames(1);
    EXPECT_FALSE(coin_->flip);
    EXPECT_LE(Height(), 0.05f);
    EXPECT_EQ(coin_->HeadsOrTailsText->GetText(), "Tails! Player's Team Starts on Pole");
}

}  // namespace
}  // namespace Vrek
