// The velmora executable: the game on the SDL platform.
#include "app/Startup.h"
#include "platform/Platform.h"

int main(int argc, char** argv)
{
    EnterDataFolder();   // an installed game may be started from any folder
    return RunGame(argc, argv);
}
