/*
 * Takes a host command from one entry method to its handler and turns the outcome into a code for
 * the host. dispatch fills a CommandContext, runCommand picks the handler by command, and the
 * handlers work on that one context. When something throws, the catch clauses choose the returned
 * code and failCommand cleans up: input copy first, frame release second, message last. The copy
 * must precede the release because it reads the layer map that the release frees.
 */
#include <exception>
#include <string>
#include <variant>

#include "BuildSettings.h"
#include "aehost/CommandContext.h"
#include "aehost/FrameCleanup.h"
#include "aehost/GlobalSetup.h"
#include "aehost/LayerPixels.h"
#include "aehost/PerfParams.h"
#include "aehost/PreRender.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/Render.h"
#include "aehost/SequenceData.h"
#include "aehost/ShowMessage.h"
#include "aehost/Steps.h"
#include "aehost/UpdateParamsUI.h"
#include "common/Exceptions.h"
#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

// Built on the first call and kept from then on, so the c_str() handed to failCommand stays valid
// while the message is shown.
const std::string& supportMessage() {
    static const std::string text = std::string("Plugin encountered a problem. Please follow the instructions on ") +
                                    build::supportUrl + " to open a support ticket and send us the logfile.";
    return text;
}

bool isRenderCommand(PF_Cmd command) {
    return command == PF_Cmd_RENDER || command == PF_Cmd_SMART_RENDER || command == PF_Cmd_SMART_RENDER_GPU;
}

// The fallback output of a failed frame; a failure of the copy itself ends only the copy.
void copyInputAfterFailure(CommandContext* context, PF_Cmd command) {
    if (!isRenderCommand(command)) return;
    try {
        copyInputToOutput(context);
    } catch (...) {
        // Swallowed because this already runs inside a catch clause of dispatch, where a new
        // exception would leave for the host in place of the chosen code.
        logError("input copy after failure failed");
    }
}

// The end of a failed command: the input copied where a render failed, the frame's record
// released, the user told; the host gets `code`.
PF_Err failCommand(CommandContext* context, PF_Cmd command, bool copyInput, const char* message, PF_Err code) {
    if (copyInput) copyInputAfterFailure(context, command);
    releaseFrameAfterFailure(context, command);
    // Null means silence; an empty string is not null and still goes to showMessage.
    if (message) showMessage(context, message);
    return code;
}

// Runs before the render step starts, while renderArgs is still null, so a missing record fails
// the command with nothing to copy or release.
PF_GPU_Framework gpuFrameworkOf(void* extra) {
    const auto* smart = static_cast<const PF_SmartRenderExtra*>(extra);
    if (!smart || !smart->input) {
        failWith("smart render without its extra record");
    }
    return smart->input->what_gpu;
}

PF_Err runCommand(QuarnPlugin& plugin, PF_Cmd command, CommandContext* context) {
    const QuarnPlugin& effect = plugin;
    // Both wrappers reduce the StepResult to its err, which is all the host receives from a step
    // that returns normally.
    auto step = [](const char* label, auto&& body) { return runStep(label, body).err; };
    auto renderStep = [](const char* label, auto&& body) { return runRenderStep(label, body).err; };
    switch (command) {
        case PF_Cmd_ABOUT: return step("About", [&] { return effect.about(context); });
        // Set-up gets the plugin itself rather than the const view, because probeCuda writes
        // cudaAvailable.
        case PF_Cmd_GLOBAL_SETUP: return handleGlobalSetup(plugin, context);
        case PF_Cmd_GLOBAL_SETDOWN: return handleGlobalSetdown(effect, context).err;
        case PF_Cmd_PARAMS_SETUP: return step("Params Setup", [&] { return handleParamsSetup(effect, context); });
        case PF_Cmd_SEQUENCE_SETUP:
        case PF_Cmd_SEQUENCE_RESETUP: {
            // Both commands register the models first, and a failed registration returns its code
            // before any sequence data is handled.
            const PF_Err registered = step("Register Models", [&] { return effect.registerModels(context->inData); });
            if (registered != PF_Err_NONE) return registered;
            if (command == PF_Cmd_SEQUENCE_SETUP)
                return step("Sequence Setup", [&] { return handleSequenceSetup(effect, context); });
            return step("Sequence Resetup", [&] { return handleSequenceResetup(effect, context); });
        }
        case PF_Cmd_SEQUENCE_FLATTEN:
            return step("Sequence Flatten", [&] { return handleSequenceFlatten(effect, context); });
        case PF_Cmd_SEQUENCE_SETDOWN: return step("Setdown", [&] { return handleSequenceSetdown(effect, context); });
        case PF_Cmd_RENDER:
            context->gpuFramework = PF_GPU_Framework_NONE;
            return renderStep("Render Main", [&] { return handleRender(effect, context); });
        case PF_Cmd_USER_CHANGED_PARAM:
            return step("User Changed Param", [&] { return effect.userChangedParam(context); });
        case PF_Cmd_UPDATE_PARAMS_UI:
            return step("Update Parameter UI", [&] { return handleUpdateParamsUI(effect, context); });
        case PF_Cmd_QUERY_DYNAMIC_FLAGS:
            return step("Query dynamic flags", [&] { return effect.queryDynamicFlags(context); });
        case PF_Cmd_SMART_PRE_RENDER: return step("Pre Render", [&] { return handleSmartPreRender(effect, context); });
        case PF_Cmd_SMART_RENDER:
            context->gpuFramework = PF_GPU_Framework_NONE;
            return renderStep("Smart Render", [&] { return handleSmartRender(effect, context); });
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
            return step("Get Flattened Sequence Data", [&] { return handleGetFlattenedSequenceData(effect, context); });
        case PF_Cmd_SMART_RENDER_GPU:
            // The handler is shared with the CPU smart render; this field tells copyLayerToOutput
            // which kind of copy to use.
            context->gpuFramework = gpuFrameworkOf(context->extra);
            return renderStep("Smart Render on GPU", [&] { return handleSmartRender(effect, context); });
        case PF_Cmd_GPU_DEVICE_SETUP: return step("gpu device setup", [] { return StepResult{}; });
        // A command without a case succeeds and does nothing.
        default: return PF_Err_NONE;
    }
}

}  // namespace

PF_Err QuarnPlugin::dispatch(PF_Cmd command, PF_InData* inData, PF_OutData* outData, PF_ParamDef* params[],
                             PF_LayerDef* output, void* extra) {
    CommandContext context;
    context.inData = inData;
    context.outData = outData;
    context.params = params;
    context.output = output;
    context.extra = extra;
    if (command != PF_Cmd_SMART_PRE_RENDER || logsPreRenderCommand()) {
        logTrace("\n");
        logTrace("current command: {}", command);
    }
    try {
        return runCommand(*this, command, &context);
    } catch (const PFInterruptCancelException&) {
        // A cancel and exhausted memory both skip the input copy and the message; the host gets
        // only the matching code.
        logWarn("catched interrupt exception");
        return failCommand(&context, command, false, nullptr, PF_Interrupt_CANCEL);
    } catch (const PFOutOfMemoryException&) {
        logWarn("catched oom exception");
        return failCommand(&context, command, false, nullptr, PF_Err_OUT_OF_MEMORY);
    } catch (const MessageToUserException& e) {
        const char* text = e.userText ? e.userText : "";
        logError("{}", text);
        return failCommand(&context, command, true, text, PF_Err_BAD_CALLBACK_PARAM);
    } catch (const std::bad_variant_access& e) {
        // std::bad_variant_access derives from std::exception, so this clause must stand before
        // the general one, or the user would be shown the support message for it.
        logError("bad variant access");
        logError("{}", e.what());
        return failCommand(&context, command, true, nullptr, PF_Err_BAD_CALLBACK_PARAM);
    } catch (const std::exception& e) {
        logError("catched unhandled exception...");
        logError("{}", e.what());
        return failCommand(&context, command, true, supportMessage().c_str(), PF_Err_BAD_CALLBACK_PARAM);
    } catch (PF_Err code) {
        // A bare code thrown as PF_Err reaches the host unchanged; the frame is still released.
        return failCommand(&context, command, false, nullptr, code);
    } catch (...) {
        logError("catched unhandled exception...");
        logError("{}", "Unknown exception");
        return failCommand(&context, command, true, supportMessage().c_str(), PF_Err_BAD_CALLBACK_PARAM);
    }
}

}  // namespace quarn
