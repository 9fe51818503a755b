// SPDX-License-Identifier: MIT
// The size of the 3D screens' frame and the memory it needs (FrameSize.cpp). Free of SDL types.
#pragma once

#include <cstddef>
#include <cstdint>

// The 3D screens' frame. width x height is the 8-bit mode's size now; memory
// holds its pixels when they do not fit the back buffer's own block (null otherwise);
// motionScale turns the mouse's motion in the shown picture's pixels into 640 x 480 pixels.
struct FrameState {
    int32_t width, height;
    int32_t largestWidth, largestHeight;
    uint8_t* memory;
    size_t memoryBytes;
    double motionScale;
};
extern FrameState frameState;
// At start-up, once: the largest frame the setting allows and its memory. 0 without memory.
int SizeFrameBuffers();
// The frame's size as the setting asks for it now (before each 8-bit mode set).
void ChooseFrameSize();
// The mouse's scale for a mode of this size shown on the renderer now.
void NoteFrameScale(int32_t width, int32_t height);
// On a change of the window's size: desktop frames follow it (ResizeIndexedMode).
void FollowWindowSize();
