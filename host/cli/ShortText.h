#pragma once
#include <string>
#include <string_view>

namespace quarn::cli {

// A value typed on the command line as an error quotes it: up to 60 characters as they are,
// a longer one its first 60 and "...", so that a mistake pasted whole stays one readable line.
// Characters are UTF-8 sequences, never cut in two.
std::string shortText(std::string_view text);

}  // namespace quarn::cli
