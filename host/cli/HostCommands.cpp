/*
 * Turns the host API's command selectors and error codes into the words of the command line's
 * errors and warnings. Both functions are stateless switches, and both fall back to the bare
 * number, so a value without a case still gives a usable text.
 */
#include "host/cli/HostCommands.h"

#include <fmt/format.h>

namespace quarn::cli {

std::string commandName(PF_Cmd cmd) {
    switch (cmd) {
        case PF_Cmd_ABOUT:
            return "About";
        case PF_Cmd_GLOBAL_SETUP:
            return "Global Setup";
        case PF_Cmd_GLOBAL_SETDOWN:
            return "Global Setdown";
        case PF_Cmd_PARAMS_SETUP:
            return "Params Setup";
        case PF_Cmd_SEQUENCE_SETUP:
            return "Sequence Setup";
        case PF_Cmd_SEQUENCE_RESETUP:
            return "Sequence Resetup";
        case PF_Cmd_SEQUENCE_FLATTEN:
            return "Sequence Flatten";
        case PF_Cmd_SEQUENCE_SETDOWN:
            return "Sequence Setdown";
        case PF_Cmd_RENDER:
            return "Render";
        case PF_Cmd_USER_CHANGED_PARAM:
            return "User Changed Param";
        case PF_Cmd_UPDATE_PARAMS_UI:
            return "Update Params UI";
        case PF_Cmd_QUERY_DYNAMIC_FLAGS:
            return "Query Dynamic Flags";
        case PF_Cmd_SMART_PRE_RENDER:
            return "Smart Pre-Render";
        case PF_Cmd_SMART_RENDER:
            return "Smart Render";
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
            return "Get Flattened Sequence Data";
        case PF_Cmd_SMART_RENDER_GPU:
            return "Smart Render GPU";
        case PF_Cmd_GPU_DEVICE_SETUP:
            return "GPU Device Setup";
        // A selector without a case keeps its number, so two unnamed commands can still be told
        // apart in a message.
        default:
            return fmt::format("command {}", cmd);
    }
}

// The number is part of the text in every branch; the words in brackets are added only for the
// codes listed here.
std::string describeCode(PF_Err err) {
    switch (err) {
        case PF_Err_OUT_OF_MEMORY:
            return fmt::format("code {} (out of memory)", err);
        case PF_Err_SUITE_NOT_ACQUIRED:
            return fmt::format("code {} (a host suite could not be acquired)", err);
        case PF_Err_INTERNAL_STRUCT_DAMAGED:
            return fmt::format("code {} (internal structure damaged)", err);
        case PF_Err_BAD_CALLBACK_PARAM:
            return fmt::format("code {} (the plug-in reported a failure)", err);
        // This constant is no PF_Err_ name but arrives through the same return value, so it shares
        // the switch. Its value has to differ from the other labels, or the switch would not
        // compile.
        case PF_Interrupt_CANCEL:
            return fmt::format("code {} (cancelled)", err);
        default:
            return fmt::format("code {}", err);
    }
}

}  // namespace quarn::cli
