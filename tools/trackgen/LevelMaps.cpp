// SPDX-License-Identifier: MIT
#include "tools/trackgen/LevelMaps.h"

#include <cstdint>
#include <set>
#include <string>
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

// The letter of a modelled piece in a level's plan.
char PlanLetter(Model model)
{
    switch (model) {
        case Model::gerade01: return 'S';   // plain straight
        case Model::gerade02: return 'B';   // straight with a bay and pyramids
        case Model::kurve01: return 'R';    // round curve
        case Model::kurve02: return 'Q';    // square corner with a plaza
        case Model::kurve03: return 'W';    // wide sweeper
        default: return '?';
    }
}

// The plans: one letter per piece, in driving order (spaces only group them for the reader). The
// letters fix the piece; the search only chooses which way each curve turns (and which side a bay
// lies on) so that the chain never crosses itself and ends toward +z (so a plan holds an even
// number of curves). Two rules keep the picture whole where the view's limit of four pieces
// shows: a curve is mostly followed by one straight and another curve, whose walls close the view
// ahead, and curves never follow each other directly (a chain of curves opens views across
// itself). Each level has its own character, and the mix of pieces sets the difficulty: every
// vehicle gains most on the opponents on straights and wide sweepers and least on round curves
// and square corners, so the later levels hold fewer straights, more of the tight curves, and the
// best vehicle's winning margin falls from level to level. Sweepers stay in the later levels
// because the slowest vehicle wins its races there; the margins are measured by the RaceMargins
// test, and turning curves the other way (a change of the search) moves them by up to a second.
// 1. The long straights: six straights from the start, then runs of five or six straights
//    between single wide sweepers.
// 2. The sweeper chain: wide sweepers and a few round curves, one straight apart.
// 3. The switchbacks: round curves one straight apart, a few sweepers among them.
// 4. The obstacle field: square corners (plazas with pyramids) one pyramid straight apart, with
//    a few sweepers.
// 5. The finale: square corners, round curves and sweepers in turn, one straight apart.
const char* const levelPlans[levelCount] = {
    "SSSSSS W SSSSSS W SSSSS W SSSSSS W SSSSSS W SSSSSS W SSSS",
    "SSSS RSWSWS RSWSWSWSWSWSWSWSWS RSWSWSWSWSWSWS RS SSS",
    "SSS RSWSRSRSRSRSRSWS RSRSS RSWSS WSRSRSWS RSRSRSRS SSS",
    "SS QSQB QSQB WBWB QSWB QSQB QBQB QBQB WSWB QBQB QBQB QSQB SSS",
    "SSS RBQBQS RSQBQS RSQSQB WBQSRS WBQBQS QBQB RSWBRS QSQB SSS",
};

constexpr long searchBudget = 400000;   // placements tried per level before a new seed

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
    std::string plan;
    const int* used;   // uses of each code by the earlier levels, indexed by code
    Random random;
    long budget;
    std::set<Square> occupied;
    LevelMap entries;

    // The codes of the plan's next letter entered through `entry`: a code no earlier level
    // used first, the rest in random order.
    std::vector<int> Candidates(Side entry, bool last)
    {
        const char letter = plan[entries.size()];
        std::vector<int> fresh, seen;
        for (int code = 1; code <= pieceCodeCount; ++code) {
            const PieceCode& info = PieceCodeInfo(code);
            if (info.entry != entry || (last && info.exit != plusZ)) continue;
            if (PlanLetter(SegmentTypeInfo(info.type).model) != letter) continue;
            (used[code] == 0 ? fresh : seen).push_back(code);
        }
        for (auto* list : {&fresh, &seen})
            if (list->size() == 2 && random.Next() % 2 == 1) std::swap((*list)[0], (*list)[1]);
        fresh.insert(fresh.end(), seen.begin(), seen.end());
        return fresh;
    }

    bool Place(const Square& from, Side exit)
    {
        if (entries.size() == plan.size()) return true;
        if (--budget < 0) return false;
        const Square square = Step(from, exit);
        const bool last = entries.size() + 1 == plan.size();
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
            std::string plan;
            for (const char* c = levelPlans[level]; *c != 0; ++c)
                if (*c != ' ') plan += *c;
            Search search{plan,         used,     Random{seed * 7919u + uint32_t(level)},
                          searchBudget, {{0, 0}}, {}};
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
    if (level.size() > size_t(maxLevelPieces)) return "more pieces than the track table holds";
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
