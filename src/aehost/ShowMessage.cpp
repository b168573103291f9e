#include "aehost/ShowMessage.h"

#include <algorithm>
#include <cstring>

namespace quarn {

void showMessage(CommandContext* context, std::string_view text) {
    if (!context || !context->outData) return;
    PF_OutData& out = *context->outData;
    const std::size_t length = std::min<std::size_t>(text.size(), sizeof(out.return_msg) - 1);
    std::memcpy(out.return_msg, text.data(), length);
    out.return_msg[length] = '\0';
    out.out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

}  // namespace quarn
