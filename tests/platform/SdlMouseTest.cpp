// SPDX-License-Identifier: MIT
// The pointer: held by the window only while the game steers with the mouse, let go in the
// passes without steering (menus, the movie wait) and whenever the window loses the focus.
// Focus changes are SDL window events pushed into the queue, as a desktop would send them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/sdl/Mouse.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

// What each pass does: reads[pass] 'r' reads the cursor in the logic step (the race steers),
// '.' does not; focus[pass] 'l' or 'g' queues a focus loss or gain after the pass, for the
// next pass's event poll, ' ' nothing.
struct PassPlan {
    const char* name;
    const char* reads;
    const char* focus;
    const char* held;   // expected PointerHeld at the end of each pass
};

void PrintTo(const PassPlan& c, std::ostream* os) { *os << c.name; }

const PassPlan* plan = nullptr;
int32_t currentPass = 0;
std::string held;

void ReadWhenPlanned()
{
    if (plan->reads[currentPass] != 'r') return;
    int32_t x = 0, y = 0;
    GetCursorPosition(&x, &y);
}

void PushFocus(Uint8 change)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    SDL_PushEvent(&event);
}

void EndPass(int32_t pass)
{
    held += PointerHeld() ? '1' : '0';
    if (plan->focus[pass] == 'l') PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    if (plan->focus[pass] == 'g') PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    currentPass = pass + 1;
}

const PassPlan plans[] = {
    // Held from the first reading; let go once a whole pass went by without one.
    {"raceThenMenu", "..rrrr....", "          ", "0011111000"},
    // A menu pass between two races lets go; the next race takes it again.
    {"menuBetween", "rr...rr...", "          ", "1110011100"},
    // Losing the focus lets go at once, also mid-race; the race takes the pointer again only
    // when the focus is back (here with a gain while it keeps reading).
    {"focusLostMidRace", "rrrrrrrrrr", "  l   g   ", "1110000111"},
};

class SdlPointer : public testing::TestWithParam<PassPlan> {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr);
        ClearCallbacks();
        ClearRunSettings();
        ASSERT_TRUE(SetTestMode(8, 1));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        HandlePointerFocus(1);
        ShowCursor(0);   // the game hides the cursor for the run
    }
    void TearDown() override
    {
        ShowCursor(1);
        ClearCallbacks();
        ClearRunSettings();
    }
};

TEST_P(SdlPointer, HeldOnlyWhileSteering)
{
    plan = &GetParam();
    held.clear();
    currentPass = 0;
    RegisterLogicCallback(ReadWhenPlanned);
    RegisterPassEndCallback(EndPass);
    setenv("VELMORA_FRAMES", std::to_string(std::strlen(plan->reads)).c_str(), 1);
    RunMainLoop(TestDisplay());
    EXPECT_EQ(held, plan->held);
}

INSTANTIATE_TEST_SUITE_P(Plans, SdlPointer, testing::ValuesIn(plans),
                         [](const testing::TestParamInfo<PassPlan>& info) {
                             return info.param.name;
                         });

}   // namespace
