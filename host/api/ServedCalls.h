#pragma once
#include <vector>

#include "host/state/SuiteTable.h"
#include "platform/hostapi/HostAPI.h"

namespace quarn::host {

// Every suite the host serves (EffectSuites.cpp, ProjectSuites.cpp).
std::vector<SuiteEntry> effectSuites();
std::vector<SuiteEntry> projectSuites();

// The callback records handed out in in_data and the extras (*Callbacks.cpp, SuiteBroker.cpp).
const PF_InteractCallbacks& interactCallbacks();
PF_UtilCallbacks* utilCallbacks();
SPBasicSuite* basicSuite();
PF_PreRenderCallbacks* preRenderCallbacks();
PF_SmartRenderCallbacks* smartRenderCallbacks();

}  // namespace quarn::host
