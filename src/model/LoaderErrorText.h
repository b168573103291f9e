#pragma once
#include <exception>
#include <string>

namespace quarn {

// The text of an exception from LibTorch's loader, for the log. Reading it never throws: a fixed
// text stands in where the exception's own text cannot be read safely.
std::string loaderErrorText(const std::exception& error) noexcept;

}  // namespace quarn
