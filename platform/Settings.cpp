// SPDX-License-Identifier: MIT
// Run settings and the clock the game seeds its random numbers from.
//
// Settings come from the environment only (VELMORA_SEED, VELMORA_TRACE, VELMORA_INPUT, ...), so
// the game's command line stays exactly the one it has always had.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Platform.h"

const char* RunSetting(const char* name)
{
    if (name == nullptr || name[0] == '\0') return nullptr;
    return std::getenv(name);
}

int64_t CurrentTimeSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// Digits only: strtoull would also take a sign and wrap "-1" round to the largest value.
int SeedSetting(uint32_t* seed)
{
    const char* setting = RunSetting("VELMORA_SEED");
    if (setting == nullptr || seed == nullptr) return 0;
    const char* digit = setting;
    while (*digit >= '0' && *digit <= '9') ++digit;
    const bool number = digit != setting && *digit == '\0';
    const bool negative = setting[0] == '-' && setting[1] >= '0' && setting[1] <= '9';
    errno = 0;
    const unsigned long long value = number ? std::strtoull(setting, nullptr, 10) : 0;
    if (number && errno == 0 && value <= UINT32_MAX) {
        *seed = static_cast<uint32_t>(value);
        return 1;
    }
    std::fprintf(stderr, "velmora: VELMORA_SEED=%s is %s; seeding from the time\n", setting,
                 number || negative ? "out of range (0 to 4294967295)" : "not a number");
    return 0;
}
