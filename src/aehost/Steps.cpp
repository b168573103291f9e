#include "aehost/Steps.h"

#include "common/Logging.h"

namespace quarn {

namespace {

// The success line; false for a failure, which each caller reports its own way.
bool loggedSuccess(const char* label, const StepResult& result) {
    if (result.err != PF_Err_NONE) return false;
    logTrace("finished {}", label);
    return true;
}

}  // namespace

void logStepStart(const char* label) { logTrace("run {}", label); }

void logStepEnd(const char* label, const StepResult& result) {
    if (!loggedSuccess(label, result)) logError("{} failed with {}. Return!", label, result.err);
}

void logRenderStepEnd(const char* label, const StepResult& result) {
    if (!loggedSuccess(label, result)) logWarn("{} failed with {}", label, result.err);
}

}  // namespace quarn
