#pragma once
// What the test plug-in does through the project (AEGP) suites.
#include <string>

#include "platform/hostapi/HostAPI.h"

namespace hosttest {

// Adds a mask named "a bubble pattern": mode none, not roto-bezier, white, closed outline.
PF_Err addBubbleMask(const PF_InData* in);
// Shows or hides a parameter through its effect stream's HIDDEN flag.
PF_Err setStreamHidden(const PF_InData* in, PF_ParamIndex index, bool hidden);
// "name=opacity;" for every mask, names in UTF-8, opacities at the current time.
PF_Err describeMasks(const PF_InData* in, std::string& text);
// Mask i becomes "renamed <i + 1>".
PF_Err renameEveryMask(const PF_InData* in);
// In point and duration of the effect layer in layer time.
PF_Err layerTimeSpan(const PF_InData* in, A_Time& inPoint, A_Time& duration);
// Leaks or misuses a project reference as the scenario asks.
PF_Err projectScenario(const PF_InData* in, int scenario);

std::string utf8FromUtf16(const A_UTF16Char* text);

}  // namespace hosttest
