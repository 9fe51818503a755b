// SPDX-License-Identifier: MIT
// The physical rules of the race that the player's vehicle, the opponents and the autopilot all
// judge by: when two vehicles touch, how high the eye may go, the vehicle's square and the wall
// crash, what a speed key does, and which piece is the end piece. Defined here once, so that a
// change of a rule reaches the race, the opponents and the autopilot (which drives the whole-game
// test) alike.
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "sim/Opponents.h"

// Two vehicles closer than this on every axis (world units, between centres) are in contact.
// An opponent within this reach of its target waypoint on every axis has reached it.
constexpr double contactReach = 20;

// The player's eye height above the floor is held in [lowestEye, highestEye] by the race events.
constexpr double highestEye = 70;
constexpr double lowestEye = 1;

// The player's vehicle is a square of twice this on each side around its point.
constexpr double vehicleHalf = 20;
// A wall crash needs the vehicle's square and the square this far ahead along the move to touch
// a wall.
constexpr double crashLookAhead = 5;

// What Left or Right turns the heading by in one pass (radians) before the steering factor; a
// pixel of mouse motion turns the heading or the pitch by mouseTurnStep.
constexpr double turnStep = 0.1570796;
constexpr double mouseTurnStep = turnStep * 0.01;

// What Up or Down changes the speed by in one pass (units per frame), and D or C the height
// (units); the speed stays within the vehicle's maxSpeed either way.
constexpr double speedStep = 3;
constexpr double heightStep = 3;

// Whether two points in the opponents' order are in contact: closer than contactReach on every
// axis, tested x, z, y.
bool InContact(const GridVec& a, const GridVec& b);

// The speed after the speed keys of a pass: Up adds speedStep up to maxSpeed, then Down takes
// speedStep off down to -maxSpeed.
double SpeedAfterKeys(double speed, double maxSpeed, bool up, bool down);

// Whether the vehicle's square around (x, z), measured from the centre of the player's segment,
// at eye height y, touches a wall: its corners tested in a fixed order up to the first blocked
// one.
bool SquareTouchesWall(double x, double z, double y);
// Whether a move along direction that ends at (x, z, y) (as for SquareTouchesWall) crashes into
// a wall: the square where it ends and the square crashLookAhead further on both touch one. A
// vehicle touching a wall can so still drive away from it.
bool MoveCrashesIntoWall(double x, double z, double y, const Vec3& direction);

// Whether segment is the end piece: the last record with a waypoint graph, the one after it a
// guard. Its centre line is the finish line.
bool IsEndPiece(int32_t segment);
// The end piece's record in the TrackTable, found from the start piece on; -1 when a guard
// record or the table's end comes first.
int32_t FindEndSegment();
