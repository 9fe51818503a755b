// SPDX-License-Identifier: MIT
// The race's shared rules (see RaceRules.h).
#include "sim/RaceRules.h"

#include <cmath>

#include "content/TrackTable.h"
#include "sim/Navigation.h"

// Stateless rule checks on plain coordinates: contact compares two points axis by axis, the wall
// crash builds on the corner test, which asks IsBlocked, and the end piece is found through the
// track records.
bool InContact(const GridVec& a, const GridVec& b)
{
    return std::fabs(a.x - b.x) < contactReach && std::fabs(a.z - b.z) < contactReach &&
           std::fabs(a.y - b.y) < contactReach;
}

// Up is applied and capped before Down, so both keys together can still slow the vehicle: 29 with
// a maximum of 30 goes to 30, then 27.
double SpeedAfterKeys(double speed, double maxSpeed, bool up, bool down)
{
    if (up) {
        speed += speedStep;
        if (speed > maxSpeed) {
            speed = maxSpeed;
        }
    }
    if (down) {
        speed -= speedStep;
        if (speed < -maxSpeed) {
            speed = -maxSpeed;
        }
    }
    return speed;
}

bool SquareTouchesWall(double x, double z, double y)
{
    return IsBlocked(x + vehicleHalf, z - vehicleHalf, y) ||
           IsBlocked(x + vehicleHalf, z + vehicleHalf, y) ||
           IsBlocked(x - vehicleHalf, z + vehicleHalf, y) ||
           IsBlocked(x - vehicleHalf, z - vehicleHalf, y);
}

bool MoveCrashesIntoWall(double x, double z, double y, const Vec3& direction)
{
    return SquareTouchesWall(x, z, y) &&
           SquareTouchesWall(x + crashLookAhead * direction.x, z + crashLookAhead * direction.z,
                             y + crashLookAhead * direction.y);
}

// TrackRecord answers an index past the table with a guard, so the table's last record can be
// asked about too.
bool IsEndPiece(int32_t segment) { return TrackRecord(segment + 1).graphIndex == -1; }

int32_t FindEndSegment()
{
    // Starting here, a guard record before the start piece cannot end the search.
    for (int32_t s = startSegment; s < trackTableSize; ++s) {
        const int32_t type = trackTable[s].type;
        if (type == endPieceType) {
            return s;
        }
        if (type == guardType) {
            return -1;
        }
    }
    return -1;
}
