# SPDX-License-Identifier: MIT
# A whole game of the game binary on SDL's dummy drivers, from the start-up picture to the
# prize picture, the races driven by the autopilot (tests/app/full_game.sh).
velmora_game_run_test(FullGame app full_game 600)
