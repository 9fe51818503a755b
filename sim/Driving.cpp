// SPDX-License-Identifier: MIT
// The player's vehicle: the vehicle table, the driving keys and the per-frame move with friction.
// Rates are per frame; nothing here measures time.
#include "sim/Driving.h"

#include "sim/Camera.h"
#include "sim/Player.h"
#include "sim/Mouse.h"
#include "sim/Race.h"
#include "sim/RaceRules.h"

namespace {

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

double SteeringFactor() { return SteeringFactorAt(player.speed); }

double SteeringFactorAt(double speed)
{
    const VehicleParams& vehicle = vehicleTable[player.vehicle];
    return vehicle.agility - speed / vehicle.maxSpeed;
}

void FillVehicleTable()
{
    vehicleTable[0] = {32.0f, 100.0f, 1.1f};
    vehicleTable[1] = {28.0f, 150.0f, 1.3f};
    vehicleTable[2] = {30.0f, 120.0f, 1.2f};
    vehicleTable[3] = {36.0f, 80.0f, 1.02f};
}

void ApplyDrivingKeys(const DrivingCommand& command)
{
    player.speed = SpeedAfterKeys(player.speed, vehicleTable[player.vehicle].maxSpeed,
                                  command.faster, command.slower);
    if (command.rollOn) {
        player.roll = WrapAngle(player.roll + turnStep);
    }
    if (command.rollBack) {
        player.roll = WrapAngle(player.roll - turnStep);
    }
    // The pitch keys know no limit; the mouse steering that follows enforces it.
    if (command.pitchUp) {
        player.pitch = WrapAngle(player.pitch - turnStep);
    }
    if (command.pitchDown) {
        player.pitch = WrapAngle(player.pitch + turnStep);
    }
    // The height keys know no limit either; the race events pull the height back.
    if (command.rise) {
        player.position.y += heightStep;
    }
    if (command.sink) {
        player.position.y -= heightStep;
    }
    if (command.turnLeft) {
        player.heading = WrapAngle(player.heading - turnStep * SteeringFactor());
    }
    if (command.turnRight) {
        player.heading = WrapAngle(player.heading + turnStep * SteeringFactor());
    }
    ApplyMouseSteering(command.mouse);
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
