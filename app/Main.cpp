// The velmora executable: the game on the SDL platform.
#include "app/Startup.h"

int main(int argc, char** argv)
{
    return RunGame(argc, argv);
}
