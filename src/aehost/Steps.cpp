#include "aehost/Steps.h"

#include "common/Logging.h"

namespace quarn {

void logStepStart(const char* label) { logTrace("run {}", label); }

void logStepEnd(const char* label, const StepResult& result) {
    if (result.err == PF_Err_NONE)
        logTrace("finished {}", label);
    else
        logError("{} failed with {}. Return!", label, result.err);
}

void logRenderStepEnd(const char* label, const StepResult& result) {
    if (result.err == PF_Err_NONE)
        logTrace("finished {}", label);
    else
        logWarn("{} failed with {}", label, result.err);
}

}  // namespace quarn
