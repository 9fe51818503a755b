// How the picture fills the window or the screen: always the whole 640 x 480 picture with its
// aspect ratio and sharp pixels; whole factors only in full screen when VELMORA_INTEGER_SCALE=1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/Scaling.h"
#include "tests/platform/SdlTestSupport.h"

namespace {

TEST(SdlScaling, SharpAspectKeptAndWholeFactorsOnRequest)
{
    ASSERT_NE(TestDisplay(), nullptr);
    ClearCallbacks();
    struct Case {
        const char* setting;   // VELMORA_INTEGER_SCALE; null: unset
        int bits;
        int windowed;
        int wholeFactors;
    };
    const Case cases[] = {
        {nullptr, 16, 0, 0}, {"0", 8, 0, 0},  {"1", 16, 0, 1}, {"1", 8, 0, 1},
        {"1", 16, 1, 0},     {"2", 16, 0, 0}, {"x", 8, 0, 0},  {"1", 8, 0, 1},
    };
    for (const Case& c : cases) {
        if (c.setting != nullptr) setenv("VELMORA_INTEGER_SCALE", c.setting, 1);
        else unsetenv("VELMORA_INTEGER_SCALE");
        ASSERT_TRUE(SetTestMode(c.bits, c.windowed));
        PictureScaling scaling = {};
        ASSERT_EQ(QueryPictureScaling(&scaling), 1);
        const char* shown = c.setting != nullptr ? c.setting : "unset";
        EXPECT_EQ(scaling.logicalWidth, 640) << shown;
        EXPECT_EQ(scaling.logicalHeight, 480) << shown;
        EXPECT_EQ(scaling.nearest, 1) << shown;
        EXPECT_EQ(scaling.wholeFactors, c.wholeFactors) << shown << ", windowed " << c.windowed;
    }
    unsetenv("VELMORA_INTEGER_SCALE");
}

}  // namespace
