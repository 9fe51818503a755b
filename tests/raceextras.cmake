# SPDX-License-Identifier: MIT
# The race's extras in whole runs of the game binary (tests/app/race_extras.sh): a paused race
# traces as one never paused; the race display, best times and ghost leave the game's trace as
# it was; damaged best time files leave the game playing.
velmora_game_run_test(AppRaceExtras app race_extras 600)
