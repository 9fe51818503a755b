// SPDX-License-Identifier: MIT
// velmora-monkey: writes an input script (VELMORA_INPUT) that walks the game through all its
// screens at random, for the soak test: the menu and its movie entry, the vehicle selection,
// races with random steering, and the result screens; the exit screen only at the very end.
//   velmora-monkey PASSES SEED OUTPUT
// The same PASSES and SEED always give the same script. The first line names the pass from
// which the exit screen may show; the game quits a few passes later, at most PASSES + 20.
//
// The script is written blind: the monkey never sees the game's state. What keeps it away from
// the exit screen is how the screens take keys:
//   - only Esc on the menu, or Enter on its exit entry, opens the exit screen;
//   - only Up and Down move the menu highlight, and entering a screen puts it back to 0;
//   - a stopped vehicle cannot end its race.
// So Esc, Up and Down go down only where the screen is known: after a re-synchronisation
// (release every key, wait until the vehicle must have stopped, then enough Enters to carry
// any screen into a race) and in the menu and selection walk that follows. While it drives, the
// race may end at any pass; the steering keys pressed then only move on from the result
// screens (to the menu, the winner's second page or the next level), never to the exit screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int scriptCapacity = 16384;   // events the game's script table holds
constexpr int menuEntries = 3;          // start, movie, exit
constexpr int menuMovie = 1;
constexpr int vehicles = 4;
constexpr int stopPasses = 60;    // a released vehicle stops well within this (friction)
constexpr int syncEnters = 6;     // from any result screen, at most 4 Enters reach a race
constexpr int tailPasses = 120;   // the closing walk to the exit screen fits in this

const char* const steeringKeys[] = {"Left", "Right", "N", "M", "A", "Z", "D", "C"};
constexpr int steeringKeyCount = sizeof steeringKeys / sizeof steeringKeys[0];

struct Event {
    int pass;
    std::string text;
};

// A small fixed generator, so the script is the same on every machine and library.
struct Random {
    uint64_t state;
    uint32_t Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
};

struct Monkey {
    Random random{0};
    int pass = 0;   // the next free pass
    std::vector<Event> events;
    bool held[steeringKeyCount] = {};
    const char* speedKey = nullptr;   // Up or Down while driving

    void Add(int at, const std::string& text) { events.push_back({at, text}); }

    // A key goes down now and up on the next pass; the next key two passes later.
    void Press(const char* key)
    {
        Add(pass, std::string("down ") + key);
        Add(pass + 1, std::string("up ") + key);
        pass += 3;
    }

    void ReleaseAll()
    {
        for (int i = 0; i < steeringKeyCount; ++i) {
            if (held[i]) Add(pass, std::string("up ") + steeringKeys[i]);
            held[i] = false;
        }
        if (speedKey != nullptr) Add(pass, std::string("up ") + speedKey);
        speedKey = nullptr;
        pass += 1;
    }

    // From any screen but the menu and the exit screen: a race whose vehicle stands still.
    void Resynchronise()
    {
        ReleaseAll();
        pass += stopPasses;
        for (int i = 0; i < syncEnters; ++i) Press("Enter");
    }

    // On the selection screen, highlight 0: a few vehicles, then back or into a race.
    // Returns true when a race has started.
    bool WalkSelection()
    {
        pass += random.Between(2, 30);   // the turning preview
        for (int moves = random.Between(0, 6); moves > 0; --moves) {
            Press(random.Chance(50) ? "Left" : "Right");
            pass += random.Between(0, 20);
        }
        if (random.Chance(15)) {
            Press("Esc");
            return false;
        }
        Press("Enter");
        return true;
    }

    // On the menu, highlight 0, until a race has started: the highlight moves at random, now
    // and then the movie entry is taken (there is no movie program: the game waits as a window
    // until it is activated again), and Enter on entry 0 opens the selection.
    void WalkMenu()
    {
        for (;;) {
            int highlight = 0;
            pass += random.Between(1, 10);
            for (int moves = random.Between(0, 5); moves > 0; --moves) {
                const bool up = random.Chance(50);
                Press(up ? "Up" : "Down");
                highlight = (highlight + (up ? menuEntries - 1 : 1)) % menuEntries;
            }
            const int target = random.Chance(10) ? menuMovie : 0;
            while (highlight != target) {
                Press("Down");
                highlight = (highlight + 1) % menuEntries;
            }
            Press("Enter");
            if (target == menuMovie) {
                pass += random.Between(2, 10);
                Add(pass, "activate 0");
                pass += random.Between(2, 10);
                Add(pass, "activate 1");
                pass += 2;
                continue;
            }
            if (WalkSelection()) return;
        }
    }

    // Drives for about the given number of passes: a speed key held throughout, and at random
    // intervals a steering key pressed or released, or the mouse moved.
    void Drive(int passes, bool straight)
    {
        speedKey = straight || random.Chance(80) ? "Up" : "Down";
        Add(pass, std::string("down ") + speedKey);
        const int end = pass + passes;
        pass += 1;
        while (!straight && pass < end) {
            pass += random.Between(4, 40);
            if (random.Chance(20)) {
                Add(pass, "mouse " + std::to_string(random.Between(-40, 40)) + " " +
                              std::to_string(random.Between(-40, 40)));
                continue;
            }
            const int key = random.Below(steeringKeyCount);
            Add(pass, std::string(held[key] ? "up " : "down ") + steeringKeys[key]);
            held[key] = !held[key];
        }
        if (pass < end) pass = end;
    }

    // Start-up picture, then races and menus until the last passes, then the exit screen.
    // Returns the pass from which the exit screen may show.
    int Walk(int passes)
    {
        pass = random.Between(2, 6);
        Press("A");   // any key leaves the start-up picture
        bool inMenu = true;
        bool first = true;
        while (pass < passes - tailPasses - 400) {
            if (inMenu) WalkMenu();
            // The first race drives straight ahead: into a wall until the vehicle is destroyed,
            // or to the finish, so that even a short run sees a result screen.
            const int left = passes - tailPasses - 200 - pass;
            const int length = first ? 400 : random.Between(50, 600);
            Drive(std::min(length, left), first || random.Chance(20));
            first = false;
            Resynchronise();
            inMenu = random.Chance(40);
            if (inMenu) Press("Esc");   // in a race for certain: back to the menu
        }
        pass = passes > pass + tailPasses ? passes - tailPasses : pass;
        if (!inMenu) {
            Resynchronise();
            Press("Esc");
        }
        const int exitFrom = pass;
        Press("Esc");   // the menu's Esc: the exit screen
        pass += 5;
        Press("A");   // leaves the game
        return exitFrom;
    }
};

bool WriteScript(const char* path, const Monkey& monkey, int exitFrom, int passes, int seed)
{
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    std::fprintf(file, "# exit screen from pass %d\n", exitFrom);
    std::fprintf(file, "# velmora-monkey %d %d: %zu events\n", passes, seed, monkey.events.size());
    for (const Event& event : monkey.events)
        std::fprintf(file, "%d %s\n", event.pass, event.text.c_str());
    return std::fclose(file) == 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmora-monkey PASSES SEED OUTPUT\n");
        return 2;
    }
    const int passes = std::atoi(argv[1]);
    const int seed = std::atoi(argv[2]);
    if (passes < 2000) {
        std::fprintf(stderr, "velmora-monkey: at least 2000 passes\n");
        return 2;
    }
    Monkey monkey;
    monkey.random.state = static_cast<uint64_t>(seed) * 2654435761ULL + 1;
    const int exitFrom = monkey.Walk(passes);
    if (monkey.events.size() > static_cast<size_t>(scriptCapacity)) {
        std::fprintf(stderr, "velmora-monkey: %zu events, more than the game's script holds (%d)\n",
                     monkey.events.size(), scriptCapacity);
        return 1;
    }
    if (!WriteScript(argv[3], monkey, exitFrom, passes, seed)) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
