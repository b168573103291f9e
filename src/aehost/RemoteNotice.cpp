#include "aehost/RemoteNotice.h"

#include "BuildSettings.h"
#include "aehost/HttpGet.h"
#include "aehost/ShowMessage.h"

namespace quarn {

StepResult fetchRemoteNotice(CommandContext* context) {
    const std::string base = build::statsUrl;
    if (base.empty()) return {};
    return fetchRemoteNoticeFrom(context, base);
}

StepResult fetchRemoteNoticeFrom(CommandContext* context, const std::string& baseAddress) {
    // Exactly these six bytes enable the notice: no line end, no other spelling.
    if (httpGet(baseAddress + "/info") == "enable") {
        std::string text = httpGet(baseAddress + "/msg");
        const auto zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        showMessage(context, text);
    }
    return {};
}

}  // namespace quarn
