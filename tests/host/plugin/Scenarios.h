#pragma once
// What the test plug-in does besides its clean work, chosen with its "Scenario" popup (1-based).
// Shared by the plug-in and the tests that drive it.
#include <string>

namespace hosttest {

enum Scenario : int {
    clean = 1,
    leakSuite,            // pre-render / render: acquires the World Suite, never releases it
    overReleaseSuite,     // pre-render / render: releases the World Suite once more
    skipLayerCheckin,     // smart render: no checkin_layer_pixels; Premiere: input not checked in
    skipParamCheckin,     // pre-render / render: "Gain" checked out, not in
    unknownCheckin,       // pre-render / render: checkin_param of a record never checked out
    leakHandle,           // pre-render / render: a new handle never disposed
    leakStream,           // pre-render: an effect stream not disposed
    leakEffectRef,        // pre-render: an effect reference not disposed
    leakMask,             // pre-render: mask 0 taken, not disposed
    leakStreamValue,      // pre-render: an opacity value not disposed
    leakMemHandle,        // pre-render: a stream name's memory handle not freed
    overrunWorld,         // render: one byte past the output's last row
    underrunWorld,        // render: one byte before the output's first row
    overrunMessage,       // render: 300 bytes into return_msg
    unterminatedMessage,  // render: 256 characters into return_msg, no zero
    sprintfOverrun,       // render: the ANSI sprintf of 300 characters into return_msg
    overrunHandle,        // pre-render / render: one byte past a handle's size
    lockedSequenceData,   // Get Flattened Sequence Data: the flat handle handed out locked
    unlockUnlocked,       // pre-render / render: unlocks a handle never locked
    freeLockedMem,        // pre-render: frees a memory handle while locked
    doubleDispose,        // pre-render / render: disposes a handle twice
    skipSequenceDispose,  // Sequence Setdown: the sequence data not disposed
    badEffectRef,         // pre-render / render: checkout_param with a made-up effect_ref
    unknownWorld,         // render: the pixel format of a world record the plug-in made
    throwException,       // render: a C++ exception leaves EffectMain
    addParamLate,         // pre-render / render: add_param outside Params Setup
    unknownPixels,        // smart render: checkout_layer_pixels of an id never checked out
    disposeHostHandle,    // Sequence Resetup: disposes the flat handle, which stays the host's
    staleStream,          // pre-render: disposes a stream twice
    nullArgument,         // pre-render / render: checkout_param without a record
    gpuRender,            // pre-render: allows the GPU render
    reportMasks,          // pre-render: "name=opacity;..." of every mask as the message
    renameMasks,          // pre-render: mask i is renamed "renamed <i + 1>"
    reportTimeSpan,       // pre-render / render: "in=<value>/<scale> dur=<value>/<scale>"
    reportPath,           // pre-render / render: the plug-in file path as the message
    reportState,          // pre-render: the four values of the input's state as the message
    scenarioCount = reportState,
};

inline const char* scenarioChoices() {
    return "Clean|Leak Suite|Over-release Suite|Skip Layer Check-in|Skip Param Check-in|Unknown Check-in|"
           "Leak Handle|Leak Stream|Leak Effect Ref|Leak Mask|Leak Stream Value|Leak Memory Handle|"
           "Overrun World|Underrun World|Overrun Message|Unterminated Message|Sprintf Overrun|Overrun Handle|"
           "Locked Sequence Data|Unlock Unlocked|Free Locked Memory|Double Dispose|Skip Sequence Dispose|"
           "Bad Effect Ref|Unknown World|Throw Exception|Add Param Late|Unknown Pixels|Dispose Host Handle|"
           "Stale Stream|Null Argument|GPU Render|Report Masks|Rename Masks|Report Time Span|"
           "Report Path|Report State";
}

// Parameter indices of the test plug-in.
enum Param : int {
    inputParam = 0,
    scenarioParam,
    gainParam,    // slider 0 to 100; visible only while "Invert" is on
    mixParam,     // float slider, percent
    invertParam,  // checkbox: the output is the input with R, G and B inverted
    turnParam,    // angle
    otherParam,   // layer: when set, the output shows it instead of the input
    groupParam,
    addMaskParam,  // button: adds a mask "a bubble pattern"
    groupEndParam,
    paramCount,
};

inline constexpr int sequenceValue = 42;

}  // namespace hosttest
