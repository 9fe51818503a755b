# How the game binary ends without the player: no display, and the quit signals
# (tests/app/quit_signals.sh).
velmora_game_run_test(AppQuitSignals app quit_signals 180)
