// A small plug-in of the host's tests: it does what a well-behaved effect does towards its host
// (in every depth, on the GPU path, in After Effects and in Premiere Pro) and, when its
// "Scenario" popup asks, one thing a host must catch.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "PluginPixels.h"
#include "PluginProject.h"
#include "PluginSuites.h"
#include "Scenarios.h"
#include "platform/hostapi/HostAPI.h"

namespace hosttest {

namespace {

// Carries the parameter values read in smartPreRender over to smartRender through pre_render_data,
// so that both halves of a frame act on the same scenario and the render needs no parameter
// checkout of its own.
struct FrameData {
    int scenario;
    int invert;
    // 1 when the "Other" layer had a non-empty result rectangle in pre-render; smartRender then
    // takes its pixels from that layer instead of the input.
    int useOther;
};

bool premiere(const PF_InData* in) { return in->appl_id == PF_ApplId_PREMIERE; }

// The text is an argument to "%s", so a percent sign in a mask name or a path is printed as it is.
// Text that is too long is cut to the size of return_msg and still ends in a zero. The flag is
// or-ed in, which keeps flags set earlier.
void showMessage(PF_OutData* out, const std::string& text) {
    std::snprintf(out->return_msg, sizeof out->return_msg, "%s", text.c_str());
    out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

// Without a parameter array the scenario counts as `clean`, so sequence commands that arrive with
// no parameters behave normally.
int popupValue(PF_ParamDef* params[], int index) { return params ? params[index]->u.pd.value : clean; }

// A parameter's value at the current time through checkout and check-in.
A_long checkedOutValue(const PF_InData* in, PF_ParamIndex index, PF_Err& err, bool checkin = true) {
    PF_ParamDef def{};
    // A failed checkout returns 0 with `err` set, so callers must test `err` before they use the
    // value.
    err = in->inter.checkout_param(in->effect_ref, index, in->current_time, in->time_step, in->time_scale, &def);
    if (err) return 0;
    A_long value = 0;
    // param_type tells which member of the union is filled in; a parameter of another type yields
    // 0.
    switch (def.param_type) {
        case PF_Param_SLIDER: value = def.u.sd.value; break;
        case PF_Param_CHECKBOX: value = def.u.bd.value; break;
        case PF_Param_POPUP: value = def.u.pd.value; break;
        default: break;
    }
    // The value has been copied out by now, since `def` must not be used after its check-in. `err`
    // takes the result of the check-in, so a failure there reaches the caller too. With `checkin`
    // false the checkout stays open.
    if (checkin) err = in->inter.checkin_param(in->effect_ref, &def);
    return value;
}

PF_Err globalSetup(const PF_InData* in, PF_OutData* out) {
    out->my_version = PF_VERSION(1, 0, 0, PF_Stage_DEVELOP, 0);
    out->out_flags = PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_DEEP_COLOR_AWARE |
                     PF_OutFlag_SEND_UPDATE_PARAMS_UI;
    out->out_flags2 = PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                      PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA;
    // GPU rendering is announced only outside Premiere, where frames come through smart render;
    // smartPreRender still decides for each frame whether the GPU may be used.
    if (!premiere(in)) out->out_flags2 |= PF_OutFlag2_SUPPORTS_GPU_RENDER_F32;
    return PF_Err_NONE;
}

// Parameters are appended, so the order of these calls fixes their indices and has to agree with
// the index constants (scenarioParam, gainParam, invertParam and so on) that the other functions
// use. After the first failure nothing more is added and num_params is not set.
PF_Err paramsSetup(const PF_InData* in, PF_OutData* out) {
    auto add = [&](PF_ParamType type, const char* name, auto fill) {
        // Each definition starts zeroed, so a `fill` function sets only what differs from zero:
        // "Gain" gets a range of 0 to 100 and a default of 0.
        PF_ParamDef def{};
        def.param_type = type;
        in->utils->ansi.strcpy(def.name, name);
        fill(def);
        return in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
    };
    PF_Err err = add(PF_Param_POPUP, "Scenario", [](PF_ParamDef& d) {
        d.u.pd.value = d.u.pd.dephault = clean;
        d.u.pd.num_choices = scenarioCount;
        d.u.pd.u.namesptr = scenarioChoices();
    });
    if (!err) err = add(PF_Param_SLIDER, "Gain", [](PF_ParamDef& d) {
        d.u.sd.valid_max = d.u.sd.slider_max = 100;
    });
    if (!err) err = add(PF_Param_FLOAT_SLIDER, "Mix", [](PF_ParamDef& d) {
        d.u.fs_d.valid_max = d.u.fs_d.slider_max = 100;
        d.u.fs_d.value = d.u.fs_d.dephault = 100;
        d.u.fs_d.precision = 2;
        d.u.fs_d.display_flags = PF_ValueDisplayFlag_PERCENT;
    });
    // "Invert" has a single value for the whole effect and cannot be keyframed. updateParamsUI
    // also reads it to decide whether "Gain" is shown.
    if (!err) err = add(PF_Param_CHECKBOX, "Invert", [](PF_ParamDef& d) {
        d.flags = PF_ParamFlag_CANNOT_TIME_VARY;
        d.u.bd.u.nameptr = "";
    });
    if (!err) err = add(PF_Param_ANGLE, "Turn", [](PF_ParamDef&) {});
    if (!err) err = add(PF_Param_LAYER, "Other", [](PF_ParamDef& d) { d.u.ld.dephault = PF_LayerDefault_NONE; });
    if (!err) err = add(PF_Param_GROUP_START, "Extras", [](PF_ParamDef& d) { d.flags = PF_ParamFlag_START_COLLAPSED; });
    if (!err) err = add(PF_Param_BUTTON, "Add Mask", [](PF_ParamDef& d) {
        // Supervision makes the host send PF_Cmd_USER_CHANGED_PARAM for the button; without it a
        // click would not reach userChangedParam.
        d.flags = PF_ParamFlag_SUPERVISE;
        d.u.button_d.u.namesptr = "Add Mask";
    });
    // Closes the "Extras" group, which holds only the button.
    if (!err) err = add(PF_Param_GROUP_END, "", [](PF_ParamDef&) {});
    if (!err) out->num_params = paramCount;
    return err;
}

// A new 4-byte handle holding `value`, unlocked.
PF_Handle newSequenceHandle(const PF_InData* in, int value) {
    Acquired<PF_HandleSuite2> handles(in);
    PF_Handle handle = handles->host_new_handle(sizeof(int));
    // When allocation fails the caller gets null and stores it as the sequence data; the other
    // sequence commands test for null before they read it.
    if (!handle) return nullptr;
    std::memcpy(handles->host_lock_handle(handle), &value, sizeof value);
    handles->host_unlock_handle(handle);
    return handle;
}

// The handle must not be null and must hold at least an int, as those from newSequenceHandle do.
int sequenceValueOf(PF_Handle handle) {
    int value = 0;
    std::memcpy(&value, *handle, sizeof value);  // handles do not move: read without a lock
    return value;
}

// Sequence data is one int in a handle. Commands that pass it on build a new handle with the same
// value; they differ in who keeps the old one. When there is no sequence data, out->sequence_data
// is left as it was.
PF_Err sequenceCommand(PF_Cmd cmd, const PF_InData* in, PF_OutData* out, PF_ParamDef* params[]) {
    Acquired<PF_HandleSuite2> handles(in);
    const int scenario = popupValue(params, scenarioParam);
    switch (cmd) {
        case PF_Cmd_SEQUENCE_SETUP: out->sequence_data = newSequenceHandle(in, sequenceValue); break;
        // The incoming handle is only read here and stays with the host, except in the scenario
        // that disposes it.
        case PF_Cmd_SEQUENCE_RESETUP:
            if (in->sequence_data) out->sequence_data = newSequenceHandle(in, sequenceValueOf(in->sequence_data));
            if (in->sequence_data && scenario == disposeHostHandle) handles->host_dispose_handle(in->sequence_data);
            break;
        // Flattening replaces the live handle: the copy is made first because the value is read
        // from the old handle, which is then disposed.
        case PF_Cmd_SEQUENCE_FLATTEN:
            if (in->sequence_data) {
                out->sequence_data = newSequenceHandle(in, sequenceValueOf(in->sequence_data));
                handles->host_dispose_handle(in->sequence_data);
            }
            break;
        // Unlike flattening, this leaves the live handle in place, since the sequence goes on
        // using it; the host receives a separate copy.
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
            if (in->sequence_data) {
                out->sequence_data = newSequenceHandle(in, sequenceValueOf(in->sequence_data));
                if (scenario == lockedSequenceData) handles->host_lock_handle(out->sequence_data);
            }
            break;
        case PF_Cmd_SEQUENCE_SETDOWN:
            if (in->sequence_data && scenario != skipSequenceDispose) handles->host_dispose_handle(in->sequence_data);
            break;
        default: break;
    }
    return PF_Err_NONE;
}

// Shows "Gain" only while "Invert" is on. After Effects does this with the hidden flag of the
// parameter's stream, Premiere with the parameter's ui_flags. With "Invert" at 0, `visible` is
// false and the stream is set to hidden.
PF_Err updateParamsUI(const PF_InData* in, PF_ParamDef* params[]) {
    const bool visible = params[invertParam]->u.bd.value != 0;
    if (!premiere(in)) return setStreamHidden(in, gainParam, !visible);
    Acquired<PF_ParamUtilsSuite3> utils(in);
    if (!utils) return PF_Err_BAD_CALLBACK_PARAM;
    // The flags are changed in a copy, so the host's own definition changes only through
    // PF_UpdateParamUI.
    PF_ParamDef copy = *params[gainParam];
    copy.ui_flags = visible ? (copy.ui_flags & ~PF_PUI_INVISIBLE) : (copy.ui_flags | PF_PUI_INVISIBLE);
    return utils->PF_UpdateParamUI(in->effect_ref, gainParam, &copy);
}

PF_Err userChangedParam(const PF_InData* in, const PF_UserChangedParamExtra* extra) {
    if (!extra || extra->param_index != addMaskParam) return PF_Err_NONE;
    return addBubbleMask(in);
}

// What both hosts run at the start of a frame (pre-render, or Premiere's render).
PF_Err frameScenario(const PF_InData* in, PF_OutData* out, int scenario) {
    Acquired<PF_WorldSuite2> worlds(in);
    Acquired<PF_HandleSuite2> handles(in);
    PF_Err err = PF_Err_NONE;
    // Many cases drop the result of the call they make and leave `err` at PF_Err_NONE, so the
    // frame carries on and it is up to the host to notice what happened.
    switch (scenario) {
        case leakSuite: worlds.leak(); break;
        case overReleaseSuite: in->pica_basicP->ReleaseSuite(kPFWorldSuite, kPFWorldSuiteVersion2); break;
        // The value itself is not needed; passing false leaves the checkout open.
        case skipParamCheckin: checkedOutValue(in, gainParam, err, false); break;
        case unknownCheckin: {
            // This definition is all zeros and never went through checkout_param, so the host has
            // no checkout to match it with.
            PF_ParamDef never{};
            in->inter.checkin_param(in->effect_ref, &never);
            break;
        }
        case leakHandle: handles->host_new_handle(16); break;
        case overrunHandle: {
            PF_Handle handle = handles->host_new_handle(16);
            // A 16-byte handle has the indices 0 to 15, so index 16 is the first byte after it.
            static_cast<char*>(handles->host_lock_handle(handle))[16] = 1;
            handles->host_dispose_handle(handle);
            break;
        }
        case unlockUnlocked: {
            PF_Handle handle = handles->host_new_handle(16);
            handles->host_unlock_handle(handle);
            handles->host_dispose_handle(handle);
            break;
        }
        case doubleDispose: {
            PF_Handle handle = handles->host_new_handle(16);
            handles->host_dispose_handle(handle);
            handles->host_dispose_handle(handle);
            break;
        }
        case badEffectRef: {
            PF_ParamDef def{};
            // The address of a local gives a pointer that is not null but is not the effect_ref
            // the host handed out.
            char other = 0;
            in->inter.checkout_param(reinterpret_cast<PF_ProgPtr>(&other), gainParam, in->current_time,
                                     in->time_step, in->time_scale, &def);
            break;
        }
        case addParamLate: {
            PF_ParamDef def{};
            def.param_type = PF_Param_GROUP_END;
            in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
            break;
        }
        case nullArgument:
            in->inter.checkout_param(in->effect_ref, gainParam, in->current_time, in->time_step, in->time_scale,
                                     nullptr);
            break;
        case reportTimeSpan: {
            // These starting values are what Premiere reports; elsewhere layerTimeSpan replaces
            // them with the layer's own. A total_time of 100 at a time_scale of 25 reads "in=0/25
            // dur=100/25".
            A_Time inPoint{0, in->time_scale};
            A_Time duration{in->total_time, in->time_scale};
            if (!premiere(in)) err = layerTimeSpan(in, inPoint, duration);
            showMessage(out, "in=" + std::to_string(inPoint.value) + "/" + std::to_string(inPoint.scale) +
                                 " dur=" + std::to_string(duration.value) + "/" + std::to_string(duration.scale));
            break;
        }
        // Premiere is asked for the path as 8-bit text, After Effects as UTF-16, which is
        // converted before it is shown. Both buffers start zeroed, so a call that writes nothing
        // gives an empty message.
        case reportPath:
            if (premiere(in)) {
                char path[PF_MAX_PLATFORM_PATH] = {};
                err = in->utils->get_platform_data(in->effect_ref, PF_PlatData_EXE_FILE_PATH_DEPRECATED, path);
                showMessage(out, path);
            } else {
                A_UTF16Char path[PF_MAX_PLATFORM_PATH] = {};
                err = in->utils->get_platform_data(in->effect_ref, PF_PlatData_EXE_FILE_PATH_W, path);
                showMessage(out, utf8FromUtf16(path));
            }
            break;
        default: break;
    }
    return err;
}

// What both hosts run when the output world is at hand.
PF_Err outputScenario(const PF_InData* in, PF_OutData* out, int scenario, PF_EffectWorld& output, void* pixels) {
    auto* bytes = static_cast<unsigned char*>(pixels);
    switch (scenario) {
        // The rows take rowbytes * height bytes, so this index is the first byte after the last
        // row: with 64 bytes a row and 100 rows, index 6400. The cast comes before the
        // multiplication so that the product is computed as size_t.
        case overrunWorld: bytes[static_cast<std::size_t>(output.rowbytes) * output.height] = 0; break;
        case underrunWorld: bytes[-1] = 0; break;
        case overrunMessage: std::memset(out->return_msg, 'x', 300); break;
        // Fills every byte of the field, which leaves no room for the terminating zero.
        case unterminatedMessage: std::memset(out->return_msg, 'x', sizeof out->return_msg); break;
        // The host's sprintf is given no buffer size, so all 300 characters are passed on to it.
        case sprintfOverrun: in->utils->ansi.sprintf(out->return_msg, "%s", std::string(300, 'x').c_str()); break;
        case unknownWorld: {
            Acquired<PF_WorldSuite2> worlds(in);
            // A zeroed world made here, not one obtained from the host, so the host has no pixel
            // format on record for it.
            PF_EffectWorld mine{};
            PF_PixelFormat format = 0;
            worlds->PF_GetPixelFormat(&mine, &format);
            break;
        }
        // No function up to and including EffectMain catches this, so the check-ins that follow
        // renderInto in smartRender and render do not run.
        case throwException: throw std::runtime_error("the test plug-in throws");
        default: break;
    }
    return PF_Err_NONE;
}

// Touching or crossed edges count as empty: a rectangle with left and right both at 10 has no
// pixels.
bool isEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Empty rectangles are left out because their corners would still count in the min and max: {10,
// 10, 20, 20} joined with {0, 0, 0, 0} would otherwise grow to {0, 0, 20, 20}.
void unite(PF_LRect& into, const PF_LRect& r) {
    if (isEmpty(r)) return;
    if (isEmpty(into)) {
        into = r;
        return;
    }
    into = {std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
            std::max(into.bottom, r.bottom)};
}

// Reads the parameters, runs the scenario's early steps, checks out both layers, reports the
// result rectangles and leaves a FrameData handle for smartRender. An error at any step ends the
// pre-render before that handle is made.
PF_Err smartPreRender(const PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra) {
    PF_Err err = PF_Err_NONE;
    const int scenario = checkedOutValue(in, scenarioParam, err);
    const int invert = err ? 0 : checkedOutValue(in, invertParam, err);
    if (err) return err;
    if ((err = frameScenario(in, out, scenario))) return err;
    if ((err = projectScenario(in, scenario))) return err;
    std::string text;
    if (scenario == renameMasks) err = renameEveryMask(in);
    // The assignment inside the condition keeps the error for the return below; the message is
    // shown only when the masks could be read.
    if (scenario == reportMasks && !(err = describeMasks(in, text))) showMessage(out, text);
    if (scenario == reportState) {
        Acquired<PF_ParamUtilsSuite3> utils(in);
        // The state is asked for over one time step from the current time, that is, for the frame
        // being rendered.
        const A_Time start{in->current_time, in->time_scale};
        const A_Time duration{in->time_step, in->time_scale};
        PF_State state{};
        err = utils->PF_GetCurrentState(in->effect_ref, inputParam, &start, &duration, &state);
        showMessage(out, std::to_string(state.reserved[0]) + " " + std::to_string(state.reserved[1]) + " " +
                             std::to_string(state.reserved[2]) + " " + std::to_string(state.reserved[3]));
    }
    if (err) return err;

    PF_RenderRequest request = extra->input->output_request;
    // Asks for the colour of fully transparent pixels to be kept, so that the copy has their real
    // RGB values to work on.
    request.preserve_rgb_of_zero_alpha = 1;
    PF_CheckoutResult input{};
    PF_CheckoutResult other{};
    err = extra->cb->checkout_layer(in->effect_ref, inputParam, 0, &request, in->current_time, in->time_step,
                                    in->time_scale, &input);
    // Each checkout needs its own id: the input uses 0 and "Other" uses otherParam * 100.
    // smartRender builds the same ids again, so the two places must change together.
    if (!err)
        err = extra->cb->checkout_layer(in->effect_ref, otherParam, otherParam * 100, &request, in->current_time,
                                        in->time_step, in->time_scale, &other);
    if (err) return err;
    // Only the input decides the size of the result; "Other" does not widen it, even when its
    // pixels are the ones rendered. Both output rectangles are joined with the input's.
    unite(extra->output->result_rect, input.result_rect);
    unite(extra->output->max_result_rect, input.max_result_rect);
    // The GPU is offered for this frame only in the gpuRender scenario and only under CUDA; any
    // other frame stays on the CPU path.
    if (scenario == gpuRender && extra->input->what_gpu == PF_GPU_Framework_CUDA)
        extra->output->flags |= PF_RenderOutputFlag_GPU_RENDER_POSSIBLE;
    // Both values become part of the frame's cache identity, so a frame cached for one scenario is
    // not reused for another.
    const A_long mix[2] = {scenario, invert};
    extra->cb->GuidMixInPtr(in->effect_ref, sizeof mix, mix);

    // The frame's record: locked here, locked again in the render, disposed there while locked.
    Acquired<PF_HandleSuite2> handles(in);
    PF_Handle handle = handles->host_new_handle(sizeof(FrameData));
    // On success the handle goes out as pre_render_data, and smartRender is the one that disposes
    // it.
    if (!handle) return PF_Err_OUT_OF_MEMORY;
    auto* data = static_cast<FrameData*>(handles->host_lock_handle(handle));
    *data = FrameData{scenario, invert, !isEmpty(other.result_rect)};
    extra->output->pre_render_data = handle;
    return PF_Err_NONE;
}

// The pixel memory of a world: its rows, or the device memory of a GPU world.
void* pixelsOf(const PF_InData* in, PF_EffectWorld* world, PF_PixelFormat format) {
    if (format != PF_PixelFormat_GPU_BGRA128) return world->data;
    Acquired<PF_GPUDeviceSuite1> gpu(in);
    void* pixels = nullptr;
    // Null stands for a missing GPU suite as well as a failed query; renderInto turns it into an
    // error.
    if (!gpu || gpu->GetGPUWorldData(in->effect_ref, world, &pixels)) return nullptr;
    return pixels;
}

PF_Err renderInto(const PF_InData* in, PF_OutData* out, int scenario, bool invert, PF_EffectWorld* src,
                  PF_EffectWorld* dst) {
    // A non-zero result from progress means that the host wants the render to stop; it is returned
    // before any pixel is written.
    if (PF_Err err = in->inter.progress(in->effect_ref, 1, 2)) return err;
    // A missing world means that there is nothing to draw, which is no error. The output scenario
    // is skipped as well.
    if (!src || !dst) return PF_Err_NONE;
    Acquired<PF_WorldSuite2> worlds(in);
    PF_PixelFormat format = 0;
    // The format is read from the source only and used for both worlds, so source and destination
    // must share it.
    if (PF_Err err = worlds->PF_GetPixelFormat(src, &format)) return err;
    void* from = pixelsOf(in, src, format);
    void* to = pixelsOf(in, dst, format);
    if (!from || !to || !renderPixels(*src, from, *dst, to, format, invert)) return PF_Err_BAD_CALLBACK_PARAM;
    // Runs after the copy, so the frame is already complete when the scenario touches the output.
    return outputScenario(in, out, scenario, *dst, to);
}

PF_Err smartRender(const PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra) {
    Acquired<PF_HandleSuite2> handles(in);
    auto handle = static_cast<PF_Handle>(extra->input->pre_render_data);
    // Copied out of the handle, so the values remain valid when the handle is disposed at the end.
    const FrameData data = *static_cast<FrameData*>(handles->host_lock_handle(handle));
    const A_long id = data.useOther ? otherParam * 100 : 0;
    PF_EffectWorld* src = nullptr;
    PF_EffectWorld* dst = nullptr;
    PF_Err err = extra->cb->checkout_layer_pixels(in->effect_ref, id, &src);
    if (!err) err = extra->cb->checkout_output(in->effect_ref, &dst);
    if (!err) err = renderInto(in, out, data.scenario, data.invert != 0, src, dst);
    // Not tied to `err`: the layer is checked in even when rendering failed.
    if (data.scenario != skipLayerCheckin) extra->cb->checkin_layer_pixels(in->effect_ref, id);
    if (data.scenario == unknownPixels) {
        // Pre-render uses only the ids 0 and otherParam * 100, so 99 never belongs to a
        // checked-out layer.
        PF_EffectWorld* never = nullptr;
        extra->cb->checkout_layer_pixels(in->effect_ref, 99, &never);
    }
    handles->host_dispose_handle(handle);
    return err;
}

// The render without a pre-render step: it checks out the parameters and layers itself, then
// shares renderInto with smartRender.
PF_Err render(const PF_InData* in, PF_OutData* out, PF_LayerDef* output) {
    PF_Err err = PF_Err_NONE;
    const int scenario = checkedOutValue(in, scenarioParam, err);
    const int invert = err ? 0 : checkedOutValue(in, invertParam, err);
    if (err) return err;
    if ((err = frameScenario(in, out, scenario))) return err;
    PF_ParamDef input{};
    PF_ParamDef other{};
    const auto checkout = [&](PF_ParamIndex index, PF_ParamDef& def) {
        return in->inter.checkout_param(in->effect_ref, index, in->current_time, in->time_step, in->time_scale, &def);
    };
    err = checkout(inputParam, input);
    if (!err) err = checkout(otherParam, other);
    // "Other" wins when it has pixels. Both definitions start zeroed, so a layer that is unset or
    // was never checked out has null data and the input is used; if that has none either,
    // renderInto receives null and draws nothing.
    PF_EffectWorld* src = other.u.ld.data ? &other.u.ld : &input.u.ld;
    if (!err) err = renderInto(in, out, scenario, invert != 0, src->data ? src : nullptr, output);
    // A checkout_ref that is still null marks a definition that was never checked out and must not
    // be checked in. This has to follow renderInto, because `src` points into these definitions.
    if (other.checkout_ref) in->inter.checkin_param(in->effect_ref, &other);
    if (input.checkout_ref && scenario != skipLayerCheckin) in->inter.checkin_param(in->effect_ref, &input);
    return err;
}

PF_Err about(const PF_InData* in, PF_OutData* out) {
    Acquired<PF_ANSICallbacksSuite1> ansi(in);
    if (!ansi) return PF_Err_BAD_CALLBACK_PARAM;
    // The text reads "Host Test v1.0", with the description on a second line after the \r.
    ansi->sprintf(out->return_msg, "%s v%d.%d\r%s", "Host Test", 1, 0, "exercises the host");
    return PF_Err_NONE;
}

}  // namespace

}  // namespace hosttest

// The host's single entry point. What `extra` points to depends on the command, so each cast must
// match its case. Commands not listed succeed without doing anything.
PF_EXPORTED_ENTRY PF_Err EffectMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                    PF_LayerDef* output, void* extra) {
    using namespace hosttest;
    switch (cmd) {
        case PF_Cmd_ABOUT: return about(in, out);
        case PF_Cmd_GLOBAL_SETUP: return globalSetup(in, out);
        case PF_Cmd_PARAMS_SETUP: return paramsSetup(in, out);
        case PF_Cmd_SEQUENCE_SETUP:
        case PF_Cmd_SEQUENCE_RESETUP:
        case PF_Cmd_SEQUENCE_FLATTEN:
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
        case PF_Cmd_SEQUENCE_SETDOWN: return sequenceCommand(cmd, in, out, params);
        case PF_Cmd_UPDATE_PARAMS_UI: return updateParamsUI(in, params);
        case PF_Cmd_USER_CHANGED_PARAM: return userChangedParam(in, static_cast<PF_UserChangedParamExtra*>(extra));
        case PF_Cmd_SMART_PRE_RENDER: return smartPreRender(in, out, static_cast<PF_PreRenderExtra*>(extra));
        case PF_Cmd_SMART_RENDER:
        // CPU and GPU frames share one function; the pixel format of the world tells them apart
        // later, in pixelsOf and renderPixels.
        case PF_Cmd_SMART_RENDER_GPU: return smartRender(in, out, static_cast<PF_SmartRenderExtra*>(extra));
        case PF_Cmd_RENDER: return render(in, out, output);
        default: return PF_Err_NONE;
    }
}
