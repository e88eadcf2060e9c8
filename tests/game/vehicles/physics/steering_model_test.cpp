#include "game/vehicles/physics/steering_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravo {
namespace {

using eng::Vec3;

struct AssistCase {
    float slide, speed, ratio, expected;
};

TEST(SteeringAssistTest, AngleBySlideAndSpeed) {
    const std::vector<AssistCase> cases = {
        {1, 20, 0.5f, 0},         {2, 20, 0.5f, 0},         // no assist up to a 2-degree slide
        {2.5f, 20, 0.5f, 0.625f},                           // half strength between 2 and 3
        {3, 20, 0.5f, 1.5f},      {10, 20, 0.5f, 5},        // full from 3 degrees
        {-10, 20, 0.5f, -5},                                // into a slide to the left
        {10, 0.1f, 0.5f, 0},      {10, 1.55f, 0.5f, 2.5f},  // fades in between 0.1 and 3 m/s
        {10, 3, 0.5f, 5},         {10, -5, 0.5f, 0},        // nothing in reverse
        {90, 20, 1, 90},          {10, 20, 0, 0},
    };
    for (const AssistCase& c : cases) {
        EXPECT_NEAR(SteeringAssistAngle(c.slide, c.speed, c.ratio), c.expected, 1e-4f)
            << "slide " << c.slide << " speed " << c.speed << " ratio " << c.ratio;
    }
}

TEST(SteeringAssistTest, WheelAngleIsHeldWithinTheLock) {
    EXPECT_FLOAT_EQ(WheelSteerAngle(35, 1, 10), 35);
    EXPECT_FLOAT_EQ(WheelSteerAngle(35, -0.5f, -5), -22.5f);
    EXPECT_FLOAT_EQ(WheelSteerAngle(35, 0, 50), 35);
    EXPECT_FLOAT_EQ(WheelSteerAngle(35, -1, -20), -35);
}

TEST(SteeringAssistTest, SlideAngleSignAndSize) {
    const Vec3 forward = Vec3::Forward();
    const Vec3 up = Vec3::Up();
    EXPECT_NEAR(SlideAngle(forward, up, {1, 0, 1}), 45, 1e-3f);    // drifting to the right
    EXPECT_NEAR(SlideAngle(forward, up, {-1, 0, 1}), -45, 1e-3f);  // to the left
    EXPECT_NEAR(SlideAngle(forward, up, {0, 5, 10}), 0, 1e-3f);    // climbing is no slide
    EXPECT_NEAR(std::abs(SlideAngle(forward, up, {0, 0, -3})), 180, 1e-3f);
    EXPECT_FLOAT_EQ(SlideAngle(forward, up, {0.01f, 0, 0}), 0);  // too slow to tell
}

}  // namespace
}  // namespace Dravo
