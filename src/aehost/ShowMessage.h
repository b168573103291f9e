#pragma once
#include <string_view>

#include "aehost/CommandContext.h"

namespace quarn {

// Puts a text in front of the user when the command returns: copied as plain characters (never
// used as a format) into out_data's return_msg, cut to the buffer's 255 characters and its
// terminating zero, with PF_OutFlag_DISPLAY_ERROR_MESSAGE set.
void showMessage(CommandContext* context, std::string_view text);

}  // namespace quarn
