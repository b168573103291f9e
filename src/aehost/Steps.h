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

// Runs a step between its start line and the end line that `logEnd` writes.
template <typename Body>
StepResult runLoggedStep(const char* label, Body&& body, void (*logEnd)(const char*, const StepResult&)) {
    logStepStart(label);
    StepResult result = std::forward<Body>(body)();
    logEnd(label, result);
    return result;
}

template <typename Body>
StepResult runStep(const char* label, Body&& body) {
    return runLoggedStep(label, std::forward<Body>(body), logStepEnd);
}

template <typename Body>
StepResult runRenderStep(const char* label, Body&& body) {
    return runLoggedStep(label, std::forward<Body>(body), logRenderStepEnd);
}

}  // namespace quarn
