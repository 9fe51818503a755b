# SPDX-License-Identifier: MIT
# A whole game of the game binary on SDL's dummy drivers, from the start-up picture to the
# prize picture, the races driven by the autopilot (tests/app/full_game.sh); and the same game
# with the 3D screens at 1920 x 1080, which must give the same trace (full_game_wide.sh).
velmora_game_run_test(FullGame app full_game 600)
velmora_game_run_test(FullGameWide app full_game_wide 900)
set_tests_properties(FullGame PROPERTIES FIXTURES_SETUP designedGameTrace)
set_tests_properties(FullGameWide PROPERTIES FIXTURES_REQUIRED designedGameTrace)
