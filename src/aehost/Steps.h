#pragma once
#include <utility>

#include "aehost/StepResult.h"

namespace quarn {

// Every step of a host command is bracketed by trace lines: "run {}" before it, "finished {}"
// after a success, "{} failed with {}. Return!" at err after a failure (label and code).
void logStepStart(const char* label);
void logStepEnd(const char* label, const StepResult& result);
// The render commands and "render post" report a failure at warn: "{} failed with {}".
void logRenderStepEnd(const char* label, const StepResult& result);

template <typename Body>
StepResult runStep(const char* label, Body&& body) {
    logStepStart(label);
    StepResult result = std::forward<Body>(body)();
    logStepEnd(label, result);
    return result;
}

template <typename Body>
StepResult runRenderStep(const char* label, Body&& body) {
    logStepStart(label);
    StepResult result = std::forward<Body>(body)();
    logRenderStepEnd(label, result);
    return result;
}

}  // namespace quarn
