# SPDX-License-Identifier: MIT
# How runs of the game binary end when things go wrong around them: no display, the quit
# signals (tests/app/quit_signals.sh), a trace that cannot be written
# (tests/app/trace_failures.sh).
velmora_game_run_test(AppQuitSignals app quit_signals 180)
velmora_game_run_test(AppTraceFailures app trace_failures 120)
velmora_game_run_test(AppOutputFiles app output_files 300)
velmora_game_run_test(AppStartMessages app start_messages 180)
