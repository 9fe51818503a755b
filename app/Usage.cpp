// SPDX-License-Identifier: MIT
// The answers to --help, --version and --print-config: printed on standard output before
// anything starts, so they work without a display and without the game's data.
#include "app/Usage.h"

#include <csignal>
#include <cstdio>

#include "app/Options.h"
#include "app/Version.h"

namespace {

// Handles the options that only print something and then end the run. AnswerInformationOption
// reads the arguments, picks at most one answer and writes it to standard output; Finish then
// flushes the stream and turns the outcome into an exit status. Two results travel separately: the
// return value says whether an option was answered, and *status says how the writing went. The
// writes themselves go unchecked, so each answer must pass through Finish before its status is
// known.
constexpr const char usageText[] =
    "Usage: velmora [OPTION]...\n"
    "A 3D arcade racer: pick one of four hover vehicles and race five levels against six\n"
    "computer opponents.\n"
    "\n"
    "Options:\n"
    "  --window          play in a window (wins over the settings file)\n"
    "  --fullscreen      play full screen (wins over the settings file)\n"
    "  --print-config    print a settings file holding every default, commented, and exit\n"
    "  --record FILE     write the run's input to FILE as an input script that replays it\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "  -nowindirect, -nodirectdraw, -novga, -novgax, -novbe, -novbeaf, -nolinear\n"
    "                    switch off display driver families (any case); SDL has none of\n"
    "                    them, so they change nothing here\n"
    "Only the first 18 arguments are read; other arguments are ignored. An unknown option\n"
    "(an argument beginning with -) is named on standard error and ignored.\n"
    "\n"
    "Keys (the settings file can change them):\n"
    "  menus     Up, Down choose an entry; Enter takes it; Esc goes to the exit screen\n"
    "  vehicles  Left, Right choose a vehicle; Enter starts the race; Esc goes back\n"
    "  race      Up, Down faster and slower; Left, Right turn; A, Z pitch up and down;\n"
    "            N, M roll; D, C rise and sink; the mouse turns and pitches; Esc: the menu;\n"
    "            P or Pause: pause and go on\n"
    "  always    Alt+Enter switches between full screen and a window; F12 takes a screenshot\n"
    "Game controllers: d-pad or left stick for the arrows, south button or Start for Enter,\n"
    "east button or Back for Esc, shoulders N and M, right stick A, Z (up, down) and N, M\n"
    "(left, right), right and left triggers D and C.\n"
    "\n"
    "Settings file:\n"
    "  $XDG_CONFIG_HOME/velmora/velmora.conf, else ~/.config/velmora/velmora.conf, written by\n"
    "  you and only read by the game: `key = value` lines, `#` comments. Full screen or a\n"
    "  window, window scale, whole-factor scaling, vsync, the 3D screens' resolution\n"
    "  (640x480, desktop or WIDTHxHEIGHT) and view distance (designed or far), volume and\n"
    "  mute, mouse sensitivity and inversion, interpolate (frames drawn between passes), hud\n"
    "  (classic or race: level, place, clock, best time), best_times, ghost (race your best\n"
    "  run) and a key for each action.\n"
    "  Start from the defaults with\n"
    "    velmora --print-config > ~/.config/velmora/velmora.conf\n"
    "  A bad line is reported with its file and line when the game starts, and skipped.\n"
    "\n"
    "Environment:\n"
    "  VELMORA_DATA=FOLDER        the data folder (else the working directory, else the\n"
    "                             install's own)\n"
    "  VELMORA_INTEGER_SCALE=0|1  whole-factor scaling in full screen; wins over the file\n"
    "  VELMORA_FPS=N              passes per second (default 30; 0 unpaced); the game moves\n"
    "                             by the pass, so this changes the game's speed\n"
    "  VELMORA_REFRESH=HZ         the display's refresh rate where it reports none\n"
    "  VELMORA_INTERPOLATE=0      each pass is shown until the next, as interpolate = no\n"
    "  VELMORA_RECORD=FILE        as --record FILE (the option wins)\n"
    "  VELMORA_SEED, VELMORA_INPUT, VELMORA_FRAMES, VELMORA_TRACE, VELMORA_CAPTURE,\n"
    "  VELMORA_CAPTURE_EVERY, VELMORA_AUTOPILOT, VELMORA_FRAME_HASH\n"
    "                             runs for tests and checks: see velmora(6); relative\n"
    "                             file names are taken from the folder velmora started in\n"
    "  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy\n"
    "                             no window and no sound: a run without a player\n"
    "\n"
    "Exit status:\n"
    "  0  the game was quit, or an option above answered\n"
    "  1  the game could not start: no display, no display mode, a mesh that cannot be\n"
    "     read; or an answer could not be written\n"
    "  128+N  ended by signal N (SIGINT, SIGTERM or SIGHUP), after the game's own shutdown\n";

// Standard output may be a closed pipe or a full disk: a lost answer is a failure.
int Finish(const char* what)
{
    // Output may sit in stdio's buffer until this flush, so a full disk can first show up here.
    // The ferror test covers the other case: an earlier write that failed while the last flush had
    // nothing left to complain about.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Standard error is used because standard output is the stream that just failed. The argument
    // completes the sentence, as in "cannot write the help to standard output".
    std::fprintf(stderr, "velmora: cannot write the %s to standard output\n", what);
    // The exit status section of usageText documents this value; change the two together.
    return 1;
}

}   // namespace

// *status is written only when the result is 1, so a caller must not read it after a 0 unless it
// set it beforehand.
int AnswerInformationOption(int argc, char** argv, int* status)
{
    // The smaller of the two counts is passed on: with argc 3 all three entries count, while a
    // larger argc is cut to maxArguments, so a --help beyond that limit goes unanswered.
    LongOptions options = ReadLongOptions(argc < maxArguments ? argc : maxArguments, argv);
    // A reader that has gone (velmora --help | head -1) is a write that fails (status 1), not a
    // death by SIGPIPE. The answer ends the process, so nothing else sees this setting.
    if (options.help || options.version || options.printConfig) std::signal(SIGPIPE, SIG_IGN);
    // The order of the tests settles ties: with both version and printConfig set, only the version
    // is printed.
    if (options.help) {
        // fputs takes the text literally, so a percent sign in it needs no doubling. It adds no
        // newline either, so the last literal must keep its own.
        std::fputs(usageText, stdout);
        *status = Finish("help");
    } else if (options.version) {
        std::printf("velmora %s\n", velmoraVersion);
        *status = Finish("version");
    } else if (options.printConfig) {
        // Errors while writing the settings are noticed through the stream's error flag in Finish,
        // so this must write to the same stdout.
        WriteDefaultSettings(stdout);
        *status = Finish("settings");
    } else {
        // Nothing has been printed here, and both *status and the handling of SIGPIPE are as they
        // were on entry.
        return 0;
    }
    // A lost answer also ends up here: the option counts as answered, and the failure shows only
    // in *status.
    return 1;
}
