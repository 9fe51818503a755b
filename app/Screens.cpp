// SPDX-License-Identifier: MIT
// The screen state machine: each screen's key table, the per-pass logic step and the resume
// after the movie program.
#include "app/Screens.h"

#include "app/Drawing.h"
#include "app/DrivingInput.h"
#include "app/FrameView.h"
#include "app/Pause.h"
#include "app/RaceRecords.h"
#include "app/Sound.h"
#include "app/DisplayMode.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "sim/Player.h"
#include "sim/Driving.h"
#include "sim/Race.h"
#include "sim/RaceEffects.h"

ScreenState screenState = screenStartup;
int32_t menuIndex = 0;
int32_t movieActive = 0;
int32_t gameLeft = 0;

namespace {

constexpr int menuStart = 0;
constexpr int menuMovie = 1;
constexpr int menuExit = 2;
constexpr const char* movieProgram = "MOVIE.EXE";
constexpr int showWindow = 5;   // the show command handed to the movie program

// The result screen of each way a race ends, by RaceEnd.
constexpr ScreenState resultScreens[] = {screenLoser, screenNotGood, screenNextLevel, screenWinner};

// PC scan codes of Ctrl, the Shift keys and Alt: held for a shortcut (Alt+Enter), never a
// press of "any key" on a picture screen.
constexpr int scanCtrl = 29;
constexpr int scanLeftShift = 42;
constexpr int scanRightShift = 54;
constexpr int scanAlt = 56;

bool IsModifier(int scanCode)
{
    return scanCode == scanCtrl || scanCode == scanLeftShift || scanCode == scanRightShift ||
           scanCode == scanAlt;
}

// The screens that show a picture and go on at any key.
bool IsPictureScreen(ScreenState state)
{
    return state == screenStartup || state == screenNotGood || state == screenLoser ||
           state == screenWinner || state == screenNextLevel || state == screenExit;
}

void EnterScreen(ScreenState state)
{
    screenState = state;
    menuIndex = 0;
    gameLeft = 0;
}

// Moves a highlight one step, wrapping within count entries.
void StepBack(int count)
{
    menuIndex = menuIndex - 1;
    if (menuIndex < 0) menuIndex += count;
}

void StepForward(int count) { menuIndex = (menuIndex + 1) % count; }

// From a result screen back to the menu, which is silent until the next cue.
void ReturnToMenu()
{
    EnterScreen(screenMainMenu);
    StopSound();
    PlayBackgroundLoop(menuLoopSlot);
}

void ChooseMenuEntry()
{
    if (menuIndex == menuStart) {
        EnterScreen(screenVehicleSelect);
        SwitchDisplayMode(indexedBits, displayFullScreen);
        UsePicturePalette(pictures[pictureTexturesB]);
        SetRenderSources(pictures[pictureChoose], pictures[pictureTexturesB]);
        PlayCue(cueSelect);
    } else if (menuIndex == menuMovie) {
        // The game becomes a window on the desktop so the movie program can be seen.
        SwitchDisplayMode(pictureBits, displayWindowed);
        EnterScreen(screenMovieLaunch);
        StopSound();
        movieActive = 1;
    } else if (menuIndex == menuExit) {
        EnterScreen(screenExit);
    }
}

void MainMenuKey(int scanCode)
{
    if (movieActive != 0) return;   // the movie is away: the menu is not shown
    switch (scanCode) {
        case scanEsc: EnterScreen(screenExit); break;
        case scanEnter: ChooseMenuEntry(); break;
        case scanUp: StepBack(menuEntryCount); break;
        case scanDown: StepForward(menuEntryCount); break;
        default: break;
    }
}

// The race starts in the 8-bit mode the selection screen already uses.
void StartFirstLevel()
{
    chosenVehicle = menuIndex;
    UsePicturePalette(pictures[pictureTexturesB]);
    SetRenderSources(pictures[pictureBackground], pictures[pictureTexturesA]);
    EnterScreen(screenRace);
    levelNumber = 1;
    StartRace(levelNumber);
    ForgetNotedViews();   // no frame of the new race blends from the race before
    BeginRaceRecords();
    ApplyRaceEffects();
    PlayBackgroundLoop(0);
}

void VehicleSelectKey(int scanCode)
{
    switch (scanCode) {
        case scanEsc:
            SwitchDisplayMode(pictureBits, displayFullScreen);
            EnterScreen(screenMainMenu);
            PlayBackgroundLoop(menuLoopSlot);
            break;
        case scanEnter: StartFirstLevel(); break;
        case scanLeft: StepBack(vehicleCount); break;
        case scanRight: StepForward(vehicleCount); break;
        default: break;
    }
}

// Page 0 shows the winner picture; the first key turns to the prize with its sound, the
// second returns to the menu.
void WinnerKey()
{
    if (menuIndex == 1) {
        ReturnToMenu();
        return;
    }
    menuIndex = menuIndex + 1;
    PlayCue(cueWinner);
}

void StartNextLevel()
{
    levelNumber = levelNumber + 1;
    SwitchDisplayMode(indexedBits, displayFullScreen);
    UsePicturePalette(pictures[pictureTexturesB]);
    SetRenderSources(pictures[pictureBackground], pictures[pictureTexturesA]);
    EnterScreen(screenRace);
    StartRace(levelNumber);
    ForgetNotedViews();   // no frame of the new race blends from the race before
    BeginRaceRecords();
    ApplyRaceEffects();
    StopSound();
    PlayBackgroundLoop(levelNumber - 1);
}

// The farewell plays to its end before the quit request; nothing is drawn meanwhile. The first
// key leaves the game; keys already queued behind it in the same pass do nothing.
void LeaveGame()
{
    if (gameLeft != 0) return;
    gameLeft = 1;
    StopSound();
    PlayCue(cueExit);
    RequestQuit();
}

// Esc leaves the race at once, paused or not; the sound that plays goes on. The pause key
// pauses and goes on. Driving reads the key-down table.
void RaceKey(int scanCode)
{
    if (IsPauseKey(scanCode)) {
        TogglePause();
        return;
    }
    if (scanCode != scanEsc) return;
    EndPause();
    LeaveRaceRecords();
    SwitchDisplayMode(pictureBits, displayFullScreen);
    EnterScreen(screenMainMenu);
}

}   // namespace

void OnKeyDown(const Event* event)
{
    if (event == nullptr) return;
    int scanCode = static_cast<int>((event->message >> scanCodeShift) & scanCodeMask);
    if (IsPictureScreen(screenState) && IsModifier(scanCode)) return;
    switch (screenState) {
        case screenStartup: EnterScreen(screenMainMenu); break;
        case screenMainMenu: MainMenuKey(scanCode); break;
        case screenVehicleSelect: VehicleSelectKey(scanCode); break;
        case screenNotGood:
        case screenLoser: ReturnToMenu(); break;
        case screenWinner: WinnerKey(); break;
        case screenNextLevel: StartNextLevel(); break;
        case screenExit: LeaveGame(); break;
        case screenRace: RaceKey(scanCode); break;
        default: break;   // MovieLaunch and the unused state take no keys
    }
}

void GameLogic()
{
    if (screenState == screenMovieLaunch) {
        // Started without waiting and without looking at the result: when the program is
        // missing the game stays a window in the menu until the player activates it again.
        StartProgram(movieProgram, showWindow);
        EnterScreen(screenMainMenu);
    } else if (screenState == screenRace && racePaused != 0) {
        NotePausedPass();   // no pass of the game runs while paused
    } else if (screenState == screenRace) {
        ApplyDrivingKeys(ReadDrivingCommand());
    }
}

// The resume after the movie waits for the player to come back: losing the activation (the
// movie taking the focus) changes nothing; gaining it returns the display to the full-screen
// menu.
void OnActivate(int active)
{
    if (movieActive == 0 || active == 0) return;
    SwitchDisplayMode(pictureBits, displayFullScreen);
    PlayBackgroundLoop(menuLoopSlot);
    movieActive = 0;
}

void ApplyRaceEffects()
{
    for (int i = 0; i < raceEffectCount; ++i) {
        const RaceEffect& effect = raceEffects[i];
        switch (effect.kind) {
            case effectResultMode: SwitchDisplayMode(pictureBits, displayFullScreen); break;
            case effectEndRace: EnterScreen(resultScreens[effect.value]); break;
            case effectStopSound: StopSound(); break;
            case effectPlayCue: PlayCue(static_cast<SoundCue>(effect.value)); break;
            case effectPlayLoop: PlayBackgroundLoop(effect.value); break;
        }
    }
    ClearRaceEffects();
}
