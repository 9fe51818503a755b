// SPDX-License-Identifier: MIT
// The race clock, the player's place and the race time's text (see RaceStanding.h).
#include "sim/RaceStanding.h"

#include "content/TrackTable.h"
#include "sim/Opponents.h"
#include "sim/Player.h"

RaceClock raceClock = {0};

namespace {

constexpr int32_t hundredthsPerSecond = 100;
constexpr int32_t secondsPerMinute = 60;
constexpr int32_t longestShownTime = 99 * 60 * 100 + 59 * 100 + 99;   // 99:59.99 in hundredths

bool InTable(int32_t segment) { return segment >= 0 && segment < trackTableSize; }

// How far a point, given from the centre of segment, lies along the segment's direction to the
// next one.
double AlongSegment(int32_t segment, double x, double z)
{
    if (!InTable(segment)) return 0;
    const Vec3& next = trackTable[segment].nextDir;
    return x * next.x + z * next.z;
}

// The player's world point from the centre of the player's segment.
double PlayerAlong()
{
    if (!InTable(player.segment) || !InTable(player.originSegment)) return 0;
    const TrackSegment& origin = trackTable[player.originSegment];
    const TrackSegment& here = trackTable[player.segment];
    double x = origin.x + player.position.x - here.x;
    double z = origin.z + player.position.z - here.z;
    return AlongSegment(player.segment, x, z);
}

bool OpponentAhead(const Opponent& opponent, double playerAlong)
{
    if (opponent.place != 0) return true;   // finished: ahead of everyone still racing
    if (opponent.segment != player.segment) return opponent.segment > player.segment;
    return AlongSegment(opponent.segment, opponent.local.x, opponent.local.z) > playerAlong;
}

void PutTwoDigits(int32_t value, char* out)
{
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

}   // namespace

void ResetRaceClock() { raceClock.passes = 0; }

void AdvanceRaceClock()
{
    if (raceClock.passes < INT32_MAX) ++raceClock.passes;
}

int PlayerPlace()
{
    const double along = PlayerAlong();
    int place = 1;
    for (const Opponent& opponent : opponents) {
        if (OpponentAhead(opponent, along)) ++place;
    }
    return place;
}

void FormatRaceTime(int32_t passes, char* out)
{
    if (passes < 0) {
        const char blank[raceTimeTextSize] = "--:--.--";
        for (int i = 0; i < raceTimeTextSize; ++i) out[i] = blank[i];
        return;
    }
    // Hundredths in 64 bits: passes * 100 overflows 32 bits for the longest runs.
    int64_t hundredths = int64_t{passes} * hundredthsPerSecond / passesPerSecond;
    if (hundredths > longestShownTime) hundredths = longestShownTime;
    const int32_t total = static_cast<int32_t>(hundredths);
    const int32_t seconds = total / hundredthsPerSecond;
    PutTwoDigits(seconds / secondsPerMinute, out);
    out[2] = ':';
    PutTwoDigits(seconds % secondsPerMinute, out + 3);
    out[5] = '.';
    PutTwoDigits(total % hundredthsPerSecond, out + 6);
    out[8] = '\0';
}
