// SPDX-License-Identifier: MIT
// The recording platform's framework: start, callbacks, the main loop and the quit request,
// the fatal error.
//
// A pass runs in the order both platforms share (platform/Pass.h); the events of the pass here
// are the VELMORA_INPUT script's, then those a test queued. Scripted events act as on
// the real platform: a close request ends the loop in a window and is ignored in full screen;
// "activate" reaches the activation callback, whatever the mode. Switching away in full screen
// (the suspend callback) is driven by tests through SwitchRecordedAway.
#include <cstdio>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/InputRecorder.h"
#include "platform/Pass.h"
#include "platform/Pictures.h"
#include "platform/Script.h"
#include "platform/recording/RecordingState.h"

namespace {

// The flip count when the current pass began: the pass's presents are the flips since.
int flipsBeforePass = 0;

// Drawing between passes, as a test sets it up (SetRecordedFramesPerPass): the draw callback
// runs framesPerPass times a pass when the game draws blended views, frame k at blend k / n.
struct RecordedFrames {
    int32_t gameBlends;      // SetDrawBetweenPasses
    int32_t framesPerPass;   // 1: one frame per pass, showing the latest step
    int32_t frameInPass;
    float blend;
};
RecordedFrames recordedFrames = {0, 1, 0, 1.0f};

void DrawPassFrames(DrawCallback draw)
{
    const int32_t frames = recordedFrames.gameBlends ? recordedFrames.framesPerPass : 1;
    for (int32_t k = 0; k < frames; ++k) {
        recordedFrames.frameInPass = k;
        recordedFrames.blend = frames > 1 ? static_cast<float>(k) / static_cast<float>(frames)
                                          : 1.0f;
        draw();
        if (recordedLoop.quitRequested) break;
    }
    recordedFrames.frameInPass = 0;
    recordedFrames.blend = 1.0f;
}

void NotePictureLoad(const char* fileName, const Picture* picture)
{
    RecordCall(recordedLoadPicture, fileName, picture != nullptr ? 1 : 0);
}

void HandleActivation(int active)
{
    RecordCall(recordedActivate, nullptr, active);
    if (recordedCallbacks.activate != nullptr) recordedCallbacks.activate(active);
}

void HandleCloseRequest()
{
    bool ends = recordedVideo.hasMode && recordedVideo.windowed;
    RecordCall(recordedCloseRequest, nullptr, ends ? 1 : 0);
    if (!ends) return;
    RecordCloseRequest();
    recordedLoop.quitRequested = 1;
}

void DeliverScriptedEvents(int32_t pass)
{
    int count = 0;
    const ScriptEvent* events = ScriptPassEvents(pass, &count);
    for (int i = 0; i < count; ++i) {
        const ScriptEvent& event = events[i];
        switch (event.kind) {
            case scriptKeyDown: ApplyKeyEvent(event.a, 1); break;
            case scriptKeyUp: ApplyKeyEvent(event.a, 0); break;
            case scriptMouse: ApplyMouseMotion(event.a, event.b); break;
            case scriptActivate: HandleActivation(event.a); break;
            case scriptClose: HandleCloseRequest(); break;
            default: break;
        }
    }
}

void BeginRecordedPass() { flipsBeforePass = recordedFlipCount; }

void PollRecordedEvents(int32_t pass)
{
    DeliverScriptedEvents(pass);
    DeliverQueuedKeys();
}

int RecordedLoopActive() { return recordedLoop.active; }

const PassPlatform recordedPass = {BeginRecordedPass, PollRecordedEvents, RecordedLoopActive,
                                   DrawPassFrames};

// Runs the next pass; 1 when the pass limit ends the loop after it.
int RunPass(int32_t passLimit)
{
    int32_t pass = recordedLoop.pass;
    int ends = RunSharedPass(&recordedCallbacks, recordedPass, pass, passLimit);
    recordedLoop.pass = pass + 1;
    return ends;
}

}   // namespace

Display* StartFramework(const char* title)
{
    RecordCall(recordedStartFramework, title);
    recordingDisplay.started = 1;
    pictureLoadObserver = NotePictureLoad;
    LoadScriptFromSetting();
    return &recordingDisplay;
}

void RegisterDrawCallback(DrawCallback callback)
{
    recordedCallbacks.draw = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackDraw, callback != nullptr);
}
void RegisterLogicCallback(LogicCallback callback)
{
    recordedCallbacks.logic = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackLogic, callback != nullptr);
}
void RegisterKeyDownCallback(KeyDownCallback callback)
{
    recordedCallbacks.keyDown = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackKeyDown, callback != nullptr);
}
void RegisterMouseDownCallback(MouseDownCallback callback)
{
    recordedCallbacks.mouseDown = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackMouseDown, callback != nullptr);
}
void RegisterModeSwitchCallback(ModeSwitchCallback callback)
{
    recordedCallbacks.modeSwitch = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackModeSwitch, callback != nullptr);
}
void RegisterActivateCallback(ActivateCallback callback)
{
    recordedCallbacks.activate = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackActivate, callback != nullptr);
}
void RegisterSuspendCallback(SuspendCallback callback)
{
    recordedCallbacks.suspend = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackSuspend, callback != nullptr);
}
void RegisterPassEndCallback(PassEndCallback callback)
{
    recordedCallbacks.passEnd = callback;
    RecordCall(recordedRegisterCallback, nullptr, callbackPassEnd, callback != nullptr);
}

// Like the SDL loop: passes count from 0 again, the script named by VELMORA_INPUT is (re)read,
// and VELMORA_FRAMES bounds the run.
void RunMainLoop(Display* display)
{
    (void)display;
    RecordCall(recordedRunMainLoop, nullptr);
    int32_t limit = ReadPassLimit();
    recordedLoop.pass = 0;
    recordedLoop.quitRequested = limit == 0 ? 1 : 0;
    LoadScriptFromSetting();
    int32_t passes = 0;
    while (!recordedLoop.quitRequested) {
        if (RunPass(limit)) recordedLoop.quitRequested = 1;
        ++passes;
    }
    RecordCall(recordedMainLoopEnd, nullptr, passes);
    recordedVideo.hasMode = 0;
    recordedLoop.quitRequested = 0;
}

int RunRecordedPasses(int n)
{
    int passes = 0;
    while (passes < n) {
        RunPass(noPassLimit);
        ++passes;
        if (recordedLoop.quitRequested) break;
    }
    return passes;
}

void RequestQuit()
{
    RecordCall(recordedRequestQuit, nullptr);
    recordedLoop.quitRequested = 1;
}

void SetDrawBetweenPasses(int on) { recordedFrames.gameBlends = on != 0 ? 1 : 0; }
float FrameBlend() { return recordedFrames.blend; }
int32_t FrameInPass() { return recordedFrames.frameInPass; }
void SetRecordedFramesPerPass(int frames)
{
    recordedFrames.framesPerPass = frames > 1 ? frames : 1;
}
int32_t PassPresentCount()
{
    return recordedFlipCount > flipsBeforePass ? recordedFlipCount - flipsBeforePass : 0;
}

// No question is ever shown here: a close request in a window ends the loop either way.
void SetCloseQuestion(int ask) { (void)ask; }

[[noreturn]] void FatalError(const char* text)
{
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    std::fflush(stderr);
    std::exit(1);
}

void ResetRecordingPlatform()
{
    ClearRecording();
    recordingDisplay = Display{};
    recordedCallbacks = RecordedCallbacks{};
    recordedLoop = RecordedLoop{0, 0, 1, 0};
    flipsBeforePass = 0;
    recordedFrames = RecordedFrames{0, 1, 0, 1.0f};
    pictureLoadObserver = nullptr;
    ClearScript();
    SetLastError(platformOk);
    ResetRecordedVideo();
    ResetRecordedInput();
    ResetRecordedServices();
}

void SwitchRecordedAway(int away)
{
    if (away && !recordedLoop.suspended) {
        int answer = recordedCallbacks.suspend != nullptr
                         ? recordedCallbacks.suspend(&recordedVideo.surface, suspendAway)
                         : suspendAway;
        RecordCall(recordedSuspend, nullptr, suspendAway, answer);
        if (answer == suspendIgnore) return;
        recordedLoop.suspended = 1;
        recordedLoop.active = 0;
    } else if (!away && recordedLoop.suspended) {
        int answer = recordedCallbacks.suspend != nullptr
                         ? recordedCallbacks.suspend(&recordedVideo.surface, suspendBack)
                         : suspendIgnore;
        RecordCall(recordedSuspend, nullptr, suspendBack, answer);
        recordedLoop.suspended = 0;
        recordedLoop.active = 1;
    }
}

int PassDraws() { return recordedLoop.active; }

int RecordedPass() { return recordedLoop.pass; }
int RecordedQuitRequested() { return recordedLoop.quitRequested; }
int RecordedActive() { return recordedLoop.active; }
