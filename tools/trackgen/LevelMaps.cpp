// SPDX-License-Identifier: MIT
#include "tools/trackgen/LevelMaps.h"

#include <cstdint>
#include <set>
#include <utility>

#include "tools/trackgen/PieceTable.h"

namespace trackgen {

namespace {

using Square = std::pair<int, int>;   // grid square (x / 640, z / 640)

Square Step(const Square& square, Side side)
{
    static const int steps[sideCount][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return {square.first + steps[side][0], square.second + steps[side][1]};
}

// Piece families by how hard they drive, and how often each level takes them: level 1 the
// straight and the wide sweeping curve, level 2 adds the round curve, level 3 mixes all,
// level 4 leans on the obstacle straight, level 5 on the square corner.
int Family(int code)
{
    switch (SegmentTypeInfo(PieceCodeInfo(code).type).model) {
        case Model::gerade01: return 0;
        case Model::kurve01: return 1;
        case Model::gerade02: return 2;
        case Model::kurve02: return 3;
        default: return 4;   // kurve03
    }
}
constexpr int familyCount = 5;
constexpr int familyWeights[levelCount][familyCount] = {
    {8, 1, 0, 0, 4}, {5, 3, 1, 0, 3}, {3, 3, 2, 2, 2}, {2, 3, 5, 2, 2}, {1, 3, 3, 5, 2}};
// How much more likely a level takes the family of the piece before again: long straights
// and long sweeps early, obstacle fields and runs of corners (chicanes) later.
constexpr int repeatWeights[levelCount] = {3, 2, 1, 3, 2};
constexpr int unusedBonus = 2;          // codes not used by an earlier level come sooner
constexpr long searchBudget = 200000;   // placements tried per level before a new seed

// A small linear congruential generator of our own, so every platform gets the same levels.
struct Random {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

struct Search {
    int level;
    int length;
    const int* used;   // uses of each code by the earlier levels, indexed by code
    Random random;
    long budget;
    std::set<Square> occupied;
    LevelMap entries;

    // Candidate codes entered through `entry`, in weighted random order.
    std::vector<int> Candidates(Side entry, bool last)
    {
        const int previousFamily = entries.empty() ? -1 : Family(entries.back().code);
        std::vector<std::pair<int, int>> pool;   // code, weight
        for (int code = 1; code <= pieceCodeCount; ++code) {
            const PieceCode& info = PieceCodeInfo(code);
            if (info.entry != entry || (last && info.exit != plusZ)) continue;
            const int repeat = Family(code) == previousFamily ? repeatWeights[level] : 1;
            const int weight = familyWeights[level][Family(code)] * repeat *
                               (used[code] == 0 ? unusedBonus : 1);
            if (weight > 0) pool.push_back({code, weight});
        }
        std::vector<int> order;
        while (!pool.empty()) {
            int total = 0;
            for (const auto& c : pool) total += c.second;
            int pick = int(random.Next() % uint32_t(total));
            size_t k = 0;
            while (pick >= pool[k].second) pick -= pool[k++].second;
            order.push_back(pool[k].first);
            pool.erase(pool.begin() + long(k));
        }
        return order;
    }

    bool Place(const Square& from, Side exit)
    {
        if (int(entries.size()) == length) return true;
        if (--budget < 0) return false;
        const Square square = Step(from, exit);
        const bool last = int(entries.size()) == length - 1;
        for (int code : Candidates(OppositeSide(exit), last)) {
            const Side next = PieceCodeInfo(code).exit;
            if (occupied.count(Step(square, next))) continue;   // the next piece needs room
            occupied.insert(square);
            entries.push_back({SideDirection(exit), code});
            if (Place(square, next)) return true;
            entries.pop_back();
            occupied.erase(square);
        }
        return false;
    }
};

}   // namespace

std::vector<LevelMap> BuildLevels()
{
    for (uint32_t seed = 1;; ++seed) {
        int used[pieceCodeCount + 1] = {};
        std::vector<LevelMap> levels;
        for (int level = 0; level < levelCount; ++level) {
            Search search{level,
                          levelLengths[level],
                          used,
                          Random{seed * 7919u + uint32_t(level)},
                          searchBudget,
                          {{0, 0}},
                          {}};
            if (!search.Place({0, 0}, plusZ)) break;
            for (const LevelEntry& e : search.entries) ++used[e.code];
            levels.push_back(search.entries);
        }
        bool all = levels.size() == size_t(levelCount);
        for (int code = 1; all && code <= pieceCodeCount; ++code) all = used[code] > 0;
        if (all) return levels;
    }
}

std::string LevelFileText(const LevelMap& level)
{
    std::string text;
    for (const LevelEntry& e : level)
        text += std::to_string(e.direction) + " " + std::to_string(e.code) + "\n";
    return text + "-1\n";
}

std::string ValidateLevel(const LevelMap& level)
{
    if (level.empty() || level.front().direction != 1) return "does not start with direction 1";
    std::set<Square> occupied{{0, 0}};
    Square square{0, 0};
    Side exit = plusZ;   // the start piece's
    for (size_t k = 0; k < level.size(); ++k) {
        const LevelEntry& e = level[k];
        if (e.direction < 1 || e.direction > 4 || e.code < 1 || e.code > pieceCodeCount)
            return "code out of range at entry " + std::to_string(k + 1);
        if (DirectionSide(e.direction) != exit)
            return "direction does not follow the previous exit at entry " + std::to_string(k + 1);
        if (PieceCodeInfo(e.code).entry != OppositeSide(exit))
            return "piece not entered from its entry side at entry " + std::to_string(k + 1);
        square = Step(square, exit);
        if (!occupied.insert(square).second)
            return "two pieces on one square at entry " + std::to_string(k + 1);
        exit = PieceCodeInfo(e.code).exit;
    }
    if (exit != plusZ) return "the last piece does not leave toward +z";
    if (occupied.count(Step(square, plusZ))) return "the end piece's square is taken";
    return "";
}

}   // namespace trackgen
