# SPDX-License-Identifier: MIT
# Whole runs of the game binary driven by an input script and checked through the trace and the
# captured frames (scripts in tests/app/).
velmora_game_run_test(AppScreenFlow app screen_flow 120)
velmora_game_run_test(AppStartupFrames app startup_frames 120)
velmora_game_run_test(AppInformationOptions app information 120)
velmora_game_run_test(AppRecordReplay app record_replay 120)
velmora_game_run_test(AppSmoothFrames app smooth_frames 60)
