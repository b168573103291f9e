#pragma once
#include <string>
#include <string_view>

namespace quarn::cli {

// A path as the renderer prints it, one line that reads back as the path: a byte the terminal
// would act on or that would end the line (the C0 and C1 control characters, DEL), a byte that
// is no part of UTF-8, and the backslash that starts an escape are written as C escapes ("\n",
// "\t", "\\", "\x1b"; C1 characters as "\u009b"). Every other character is kept.
std::string pathText(std::string_view path);

}  // namespace quarn::cli
