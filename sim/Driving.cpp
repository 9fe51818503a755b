// SPDX-License-Identifier: MIT
// The player's vehicle: the vehicle table, the driving keys and the per-frame move with friction.
// Rates are per frame; nothing here measures time.
#include "sim/Driving.h"

#include "platform/Platform.h"
#include "sim/Camera.h"
#include "sim/Player.h"
#include "sim/Race.h"

// The four vehicles of the selection screen, written by FillVehicleTable at start-up.
VehicleParams vehicleTable[vehicleCount];

// The one player: reset by StartRace, moved by UpdatePlayer, steered by ApplyDrivingKeys.
PlayerState player;

namespace {

constexpr double keySpeedStep = 3;        // units per frame per pass with Up or Down held
constexpr double keyHeightStep = 3;       // units per pass with D or C held
constexpr double friction = 1.5;          // units per frame taken off the speed each frame
constexpr double positionLimit = 16384;   // each component of position stays within +-this

double ClampPosition(double value)
{
    if (value > positionLimit) {
        return positionLimit;
    }
    if (value < -positionLimit) {
        return -positionLimit;
    }
    return value;
}

}   // namespace

double WrapAngle(double angle)
{
    if (angle >= angleWrap) {
        return angle - angleWrap;
    }
    if (angle < 0) {
        return angle + angleWrap;
    }
    return angle;
}

double SteeringFactor()
{
    const VehicleParams& vehicle = vehicleTable[player.vehicle];
    return vehicle.agility - player.speed / vehicle.maxSpeed;
}

void FillVehicleTable()
{
    vehicleTable[0] = {32.0f, 100.0f, 1.1f};
    vehicleTable[1] = {28.0f, 150.0f, 1.3f};
    vehicleTable[2] = {30.0f, 120.0f, 1.2f};
    vehicleTable[3] = {36.0f, 80.0f, 1.02f};
}

// Every key that is down applies its change, in the order of the table below; the turn keys use
// the speed as the speed keys of this pass left it.
void ApplyDrivingKeys()
{
    const double maxSpeed = vehicleTable[player.vehicle].maxSpeed;
    if (IsKeyDown(scanUp)) {
        player.speed += keySpeedStep;
        if (player.speed > maxSpeed) {
            player.speed = maxSpeed;
        }
    }
    if (IsKeyDown(scanDown)) {
        player.speed -= keySpeedStep;
        if (player.speed < -maxSpeed) {
            player.speed = -maxSpeed;
        }
    }
    if (IsKeyDown(scanN)) {
        player.roll = WrapAngle(player.roll + turnStep);
    }
    if (IsKeyDown(scanM)) {
        player.roll = WrapAngle(player.roll - turnStep);
    }
    // The pitch keys know no limit; the mouse steering that follows enforces it.
    if (IsKeyDown(scanA)) {
        player.pitch = WrapAngle(player.pitch - turnStep);
    }
    if (IsKeyDown(scanZ)) {
        player.pitch = WrapAngle(player.pitch + turnStep);
    }
    // The height keys know no limit either; the race events pull the height back.
    if (IsKeyDown(scanD)) {
        player.position.y += keyHeightStep;
    }
    if (IsKeyDown(scanC)) {
        player.position.y -= keyHeightStep;
    }
    if (IsKeyDown(scanLeft)) {
        player.heading = WrapAngle(player.heading - turnStep * SteeringFactor());
    }
    if (IsKeyDown(scanRight)) {
        player.heading = WrapAngle(player.heading + turnStep * SteeringFactor());
    }
    ApplyMouseSteering();
}

// One frame of the player: move along the forward direction the last camera run left, rebuild
// the view, judge the race events on that move, then apply friction.
void UpdatePlayer()
{
    const Vec3 moveDirection = player.forward;
    const double moveDistance = player.speed;
    player.position.x = ClampPosition(player.position.x + moveDirection.x * moveDistance);
    player.position.y = ClampPosition(player.position.y + moveDirection.y * moveDistance);
    player.position.z = ClampPosition(player.position.z + moveDirection.z * moveDistance);

    UpdateCamera();
    CheckRaceEvents(moveDirection, moveDistance);
    player.shownSpeed = player.speed;

    if (player.speed > friction) {
        player.speed -= friction;
    } else if (player.speed < -friction) {
        player.speed += friction;
    } else {
        player.speed = 0;
    }
}
