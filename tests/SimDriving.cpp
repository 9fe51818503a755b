// SPDX-License-Identifier: MIT
// The player's driving: the speed keys and friction, turning with the steering factor and the
// angle wrap, mouse steering and its pitch limits, and the order of the per-frame move.
#include <cmath>

#include "SimFixture.h"
#include "app/DrivingInput.h"

namespace {

constexpr double stepTolerance = 1e-6;

// The keys held on the recording platform and its cursor's motion, applied as the game's pass
// applies them.
void ApplyHeldKeys() { ApplyDrivingKeys(ReadDrivingCommand()); }

// One pass of a race as the main loop runs it: the keys and mouse, then the frame's move.
void DrivePass()
{
    ApplyHeldKeys();
    UpdatePlayer();
}

double WorldZ() { return trackTable[player.originSegment].z + player.position.z; }

class DrivingTest : public SimTest {};

TEST_F(DrivingTest, HoldingUpFromStandstillAcceleratesByOneAndAHalfPerFrameToFullSpeed)
{
    SetRecordedKey(scanUp, 1);
    struct Frame {
        int frame;
        double move;
        double speedAfter;
    };
    const Frame frames[] = {{1, 3, 1.5},    {2, 4.5, 3},    {3, 6, 4.5},   {20, 31.5, 30},
                            {21, 32, 30.5}, {22, 32, 30.5}, {30, 32, 30.5}};
    int frame = 0;
    for (const Frame& expected : frames) {
        double before = 0;
        while (frame < expected.frame) {
            before = WorldZ();
            DrivePass();
            ++frame;
        }
        EXPECT_NEAR(WorldZ() - before, expected.move, stepTolerance) << "frame " << frame;
        EXPECT_NEAR(player.shownSpeed, expected.move, stepTolerance) << "frame " << frame;
        EXPECT_NEAR(player.speed, expected.speedAfter, stepTolerance) << "frame " << frame;
    }
    EXPECT_EQ(screenState, screenRace);
}

TEST_F(DrivingTest, FrictionAloneStopsTheVehicleFromFullSpeed)
{
    player.speed = 32;
    for (int frame = 1; frame <= 21; ++frame) {
        UpdatePlayer();
    }
    EXPECT_DOUBLE_EQ(player.speed, 0.5);
    UpdatePlayer();
    EXPECT_DOUBLE_EQ(player.speed, 0);

    player.speed = -2;   // reversing slows toward 0 the same way
    UpdatePlayer();
    EXPECT_DOUBLE_EQ(player.speed, -0.5);
    UpdatePlayer();
    EXPECT_DOUBLE_EQ(player.speed, 0);
}

TEST_F(DrivingTest, SpeedKeysAccumulateAndStopAtTheVehiclesLimits)
{
    struct Case {
        int vehicle;
        double speed;
        bool up, down;
        double expected;
    };
    const Case cases[] = {
        {0, 0, true, true, 0},       // +3 then -3
        {0, 32, true, true, 29},     // held at 32 by Up, then -3
        {0, -32, true, true, -32},   // -29 after Up, back to the floor
        {3, 35, true, false, 36},  {1, -27, false, true, -28}, {2, 10, false, false, 10},
    };
    for (const Case& c : cases) {
        ResetPlayer(c.vehicle);
        player.speed = c.speed;
        SetRecordedKey(scanUp, c.up);
        SetRecordedKey(scanDown, c.down);
        ApplyHeldKeys();
        EXPECT_DOUBLE_EQ(player.speed, c.expected)
            << "vehicle " << c.vehicle << " speed " << c.speed;
    }
}

// The turn keys use agility - speed / maxSpeed with the speed the speed keys of the same pass
// left, and wrap the heading once into [0, 6.283184).
TEST_F(DrivingTest, TurnKeysScaleBySteeringFactorAndWrapTheHeading)
{
    struct Case {
        const char* what;
        int vehicle;
        double speed;
        int turnKey;
        bool up;
        double heading;
        double expected;
    };
    const double step = 0.1570796;
    const Case cases[] = {
        {"left across 0 at standstill", 0, 0, scanLeft, false, 0.05, 6.16039644},
        {"right across the wrap", 0, 0, scanRight, false, 6.2, 6.2 + step * 1.1 - 6.283184},
        {"full speed turns slowly", 3, 36, scanRight, false, 1, 1 + step * 0.02},
        {"full reverse turns the same way, faster", 3, -36, scanRight, false, 1, 1 + step * 2.02},
        {"reversing left", 0, -32, scanLeft, false, 3, 3 - step * 2.1},
        {"Up first raises the speed the turn sees", 0, 0, scanLeft, true, 3,
         3 - step * (1.1 - 3.0 / 32)},
    };
    for (const Case& c : cases) {
        ResetPlayer(c.vehicle);
        player.speed = c.speed;
        player.heading = c.heading;
        SetRecordedKey(scanUp, c.up);
        SetRecordedKey(c.turnKey, 1);
        ApplyHeldKeys();
        SetRecordedKey(c.turnKey, 0);
        SetRecordedKey(scanUp, 0);
        EXPECT_NEAR(player.heading, c.expected, stepTolerance) << c.what;
        EXPECT_GE(player.heading, 0) << c.what;
        EXPECT_LT(player.heading, angleWrap) << c.what;
    }
}

TEST_F(DrivingTest, RollAndHeightKeysChangeWithoutLimits)
{
    SetRecordedKey(scanM, 1);
    ApplyHeldKeys();
    EXPECT_NEAR(player.roll, 6.283184 - 0.1570796, stepTolerance);
    SetRecordedKey(scanM, 0);
    SetRecordedKey(scanN, 1);
    ApplyHeldKeys();
    EXPECT_NEAR(player.roll, 0, stepTolerance);
    SetRecordedKey(scanN, 0);

    SetRecordedKey(scanD, 1);
    for (int pass = 0; pass < 5; ++pass) {
        ApplyHeldKeys();
    }
    EXPECT_DOUBLE_EQ(player.position.y, 15);   // eye height 95, above the limit for now
    SetRecordedKey(scanD, 0);
    UpdatePlayer();
    EXPECT_DOUBLE_EQ(player.position.y, -10);   // the race events pull it back to 70
}

TEST_F(DrivingTest, MouseMotionCollectedDuringTheFrameIsAppliedOnceWithThePendingMovement)
{
    SetRecordedCursor(330, 235);
    CollectMouseMotion();
    EXPECT_EQ(mouseState.pendingDx, 10);
    EXPECT_EQ(mouseState.pendingDy, -5);
    int32_t x = 0, y = 0;
    GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 320);   // put back to the centre after every reading
    EXPECT_EQ(y, 240);

    SetRecordedCursor(410, 245);
    ApplyMouseSteering(TakeMouseMotion());
    // dx = 90 + 10 = 100 at standstill on vehicle 0: 0.1570796 * 0.01 * 100 * 1.1.
    EXPECT_NEAR(player.heading, 0.17278756, stepTolerance);
    EXPECT_NEAR(player.pitch, 0, stepTolerance);   // dy = 5 - 5
    EXPECT_EQ(mouseState.pendingDx, 0);
    EXPECT_EQ(mouseState.pendingDy, 0);
    GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);

    SetRecordedCursor(220, 240);   // back left: the heading wraps below 0
    ApplyMouseSteering(TakeMouseMotion());
    EXPECT_NEAR(player.heading, 0, stepTolerance);
    SetRecordedCursor(219, 240);
    ApplyMouseSteering(TakeMouseMotion());
    EXPECT_NEAR(player.heading, 6.283184 - 0.1570796 * 0.01 * 101 * 1.1, stepTolerance);
}

TEST_F(DrivingTest, MousePitchStaysWithinFortyFiveDegreesUpOrDown)
{
    struct Case {
        double pitch;
        int dy;
        double expected;
    };
    const double mouseStep = 0.1570796 * 0.01;
    const Case cases[] = {
        {0.7, 128, 0.785398},                            // would be 0.901: held at 45 degrees down
        {5.6, -191, 5.497786},                           // would be 5.2999: held at 45 degrees up
        {0.7, 50, 0.7 + 50 * mouseStep},                 // inside the lower range
        {0.1, -100, 0.1 - 100 * mouseStep + 6.283184},   // wraps into the upper range
        {6.2, 100, 6.2 + 100 * mouseStep - 6.283184},    // wraps into the lower range
        {3.0, 0, 0.785398},   // out of range and still: counts as downward
        {3.0, -1, 5.497786},
    };
    for (const Case& c : cases) {
        ResetPlayer();
        player.pitch = c.pitch;
        SetRecordedCursor(320, 240 + c.dy);
        ApplyMouseSteering(TakeMouseMotion());
        EXPECT_NEAR(player.pitch, c.expected, stepTolerance)
            << "pitch " << c.pitch << " dy " << c.dy;
    }
}

// A has no limit of its own: the mouse steering of the same pass catches a pitch that leaves
// the upper range and sets it to the lower limit, from where A lowers it again.
TEST_F(DrivingTest, HoldingPitchUpCyclesThroughTheMouseLimit)
{
    SetRecordedKey(scanA, 1);
    const double upward[] = {6.1261044, 5.9690248, 5.8119452, 5.6548656};
    for (double expected : upward) {
        ApplyHeldKeys();
        EXPECT_NEAR(player.pitch, expected, stepTolerance);
    }
    int passes = 0;
    while (player.pitch > 1 && passes < 3) {
        ApplyHeldKeys();
        ++passes;
    }
    EXPECT_DOUBLE_EQ(player.pitch, 0.785398);
    ApplyHeldKeys();
    EXPECT_NEAR(player.pitch, 0.785398 - 0.1570796, stepTolerance);
}

// A heading change made in a pass first shows in the motion of the next frame; the race events
// judge the move with the direction it was made in.
TEST_F(DrivingTest, MoveUsesTheForwardOfThePreviousCameraRun)
{
    player.heading = 1.5710;   // 90 degrees: the next forward is +x
    player.speed = 10;
    UpdatePlayer();
    EXPECT_NEAR(player.position.z, 10, stepTolerance);
    EXPECT_NEAR(player.position.x, 0, stepTolerance);
    EXPECT_NEAR(player.forward.x, 1, stepTolerance);

    player.speed = 10;
    UpdatePlayer();
    EXPECT_NEAR(player.position.x, 10, stepTolerance);
    EXPECT_NEAR(player.position.z, 10, stepTolerance);
}

// The very first race after start-up moves along a zero forward: the player stays put until the
// first camera run has set the direction.
TEST_F(DrivingTest, ZeroForwardMovesNothing)
{
    player.forward = {0, 0, 0};
    player.speed = 3;
    UpdatePlayer();
    EXPECT_DOUBLE_EQ(player.position.z, 0);
    EXPECT_DOUBLE_EQ(player.shownSpeed, 3);
    EXPECT_DOUBLE_EQ(player.speed, 1.5);
    EXPECT_NEAR(player.forward.z, 1, stepTolerance);
}

}   // namespace
