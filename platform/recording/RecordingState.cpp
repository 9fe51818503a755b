// SPDX-License-Identifier: MIT
// The recording platform's shared state, declared in RecordingState.h: one definition each.
#include "platform/recording/RecordingState.h"

namespace {

constexpr int32_t allDepths = 0xF;   // the depth mask before SetDriverOptions: every depth

}   // namespace

RecordedVideo InitialRecordedVideo()
{
    RecordedVideo video{};
    video.options.depthMask = allDepths;
    return video;
}

Display recordingDisplay{};
RecordedCallbacks recordedCallbacks{};
RecordedLoop recordedLoop{0, 0, 1, 0};
RecordedVideo recordedVideo = InitialRecordedVideo();
