#include "model/LoaderErrorText.h"

#include <c10/util/Exception.h>
#include <torch/csrc/jit/frontend/error_report.h>

namespace quarn {

namespace {

constexpr const char* unreadableText = "the loader's exception has no readable text";
// A compile error assembles its text when it is read, from the archive's debug records; from a
// damaged archive that throws inside a function that must not throw, which ends the process.
constexpr const char* compileErrorText = "the model's code does not compile";

}  // namespace

std::string loaderErrorText(const std::exception& error) noexcept {
    try {
        if (const auto* torchError = dynamic_cast<const c10::Error*>(&error))
            return torchError->what_without_backtrace();
        if (dynamic_cast<const torch::jit::ErrorReport*>(&error) != nullptr) return compileErrorText;
        return error.what();
    } catch (...) {
        try {
            return unreadableText;
        } catch (...) {
            return {};
        }
    }
}

}  // namespace quarn
