// Run settings and the clock the game seeds its random numbers from.
//
// Settings come from the environment only (VELMORA_SEED, VELMORA_TRACE, VELMORA_INPUT, ...), so
// the game's command line stays exactly the one it has always had.
#include <cstdlib>
#include <ctime>

#include "platform/Platform.h"

const char* RunSetting(const char* name)
{
    if (name == nullptr || name[0] == '\0') return nullptr;
    return std::getenv(name);
}

int64_t CurrentTimeSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}
