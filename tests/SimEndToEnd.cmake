# SPDX-License-Identifier: MIT
# Whole runs of the game binary driven by an input script with a fixed seed and checked through
# the trace (scripts in tests/sim/).
velmora_game_run_test(SimRaceWait sim race_wait 300)
velmora_game_run_test(SimCrashDrive sim crash_drive 300)
