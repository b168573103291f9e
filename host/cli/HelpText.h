#pragma once

namespace quarn::cli {

// The text of `velmora --help`.
const char* helpText();

}  // namespace quarn::cli
