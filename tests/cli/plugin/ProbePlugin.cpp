// A small plug-in for the command-line renderer's tests: it declares one parameter of each kind
// the renderer converts, copies its input to its output, and shows the values it received as a
// message, so that a test can read through the renderer what reached the plug-in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hostapi/HostAPI.h"

namespace {

// These positions must follow the order of the add calls in paramsSetup, because each parameter is
// appended and the host hands out indices as they arrive. The input layer takes index 0 without
// being added, so the first add becomes modeIndex = 1 and the tenth becomes groupEndIndex = 10. A
// parameter inserted in one place only would make every later value read from its neighbour.
enum Index : PF_ParamIndex {
    inputIndex = 0,
    modeIndex,
    seedIndex,
    influenceIndex,
    contentIndex,
    angleIndex,
    normalizeIndex,
    layerIndex,
    failIndex,
    groupStartIndex,
    groupEndIndex,
    paramCount
};

// Names the layer parameter's checkout between smartPreRender and smartRender. It must differ from
// 0, the id under which the input is checked out.
constexpr A_long layerCheckoutId = 1;

// Takes the definition by value, so the name and id go into a copy and the caller's definition
// stays as it was. snprintf cuts a name that is too long for the field and still terminates it.
PF_Err add(PF_InData* in, PF_ParamDef def, const char* name, A_long id) {
    std::snprintf(def.name, sizeof def.name, "%s", name);
    def.uu.id = id;
    return in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
}

// Builds all definitions first and then appends them in one chain that stops at the first error.
// The ids passed to add are independent of the positions: "Mode" has id 1036 but index 1.
PF_Err paramsSetup(PF_InData* in, PF_OutData* out) {
    PF_ParamDef mode{};
    mode.param_type = PF_Param_POPUP;
    mode.u.pd.num_choices = 4;
    mode.u.pd.value = mode.u.pd.dephault = 1;
    // The bar separates the choices, so the number of names here has to equal num_choices. Value 1
    // selects the first, "Generative".
    mode.u.pd.u.namesptr = "Generative|Neural Transition|Frame Interpolation|Text-to-Image";

    PF_ParamDef seed{};
    seed.param_type = PF_Param_SLIDER;
    seed.u.sd.valid_min = seed.u.sd.slider_min = 1;
    // The valid range is wider than the slider's 1 to 100, so a test can set a seed such as 777,
    // to which maskCount reacts.
    seed.u.sd.valid_max = 10000;
    seed.u.sd.slider_max = 100;
    seed.u.sd.value = seed.u.sd.dephault = 1;

    PF_ParamDef influence{};
    influence.param_type = PF_Param_FLOAT_SLIDER;
    // Both minima stay 0 from the value initialization, which gives a range of 0 to 100.
    influence.u.fs_d.valid_max = influence.u.fs_d.slider_max = 100;
    influence.u.fs_d.value = influence.u.fs_d.dephault = 100;
    influence.u.fs_d.precision = 2;
    influence.u.fs_d.display_flags = PF_ValueDisplayFlag_PERCENT;

    PF_ParamDef content{};
    content.param_type = PF_Param_FLOAT_SLIDER;
    content.u.fs_d.valid_min = -5;
    content.u.fs_d.valid_max = 5;
    content.u.fs_d.slider_min = -2;
    content.u.fs_d.slider_max = 2;
    content.u.fs_d.value = content.u.fs_d.dephault = 1;

    PF_ParamDef angle{};
    angle.param_type = PF_Param_ANGLE;

    PF_ParamDef normalize{};
    normalize.param_type = PF_Param_CHECKBOX;
    normalize.u.bd.value = normalize.u.bd.dephault = 1;
    normalize.u.bd.u.nameptr = "";

    PF_ParamDef layer{};
    layer.param_type = PF_Param_LAYER;
    layer.u.ld.dephault = PF_LayerDefault_NONE;

    // Copying the other checkbox keeps its type and label pointer; only the default changes, so
    // the probe succeeds unless a test ticks this one.
    PF_ParamDef fail = normalize;
    fail.u.bd.value = fail.u.bd.dephault = 0;

    PF_ParamDef groupStart{};
    groupStart.param_type = PF_Param_GROUP_START;
    PF_ParamDef groupEnd{};
    groupEnd.param_type = PF_Param_GROUP_END;

    PF_Err err = PF_Err_NONE;
    if (!err) err = add(in, mode, "Mode", 1036);
    if (!err) err = add(in, seed, "Noise Seed", 1032);
    if (!err) err = add(in, influence, "Influence", 25);
    if (!err) err = add(in, content, "Content Multiplicator", 1027);
    if (!err) err = add(in, angle, "Noise Offset", 1028);
    if (!err) err = add(in, normalize, "Normalize", 1031);
    if (!err) err = add(in, layer, "0", 1042);
    if (!err) err = add(in, fail, "Fail", 2000);
    if (!err) err = add(in, groupStart, "Display", 21);
    if (!err) err = add(in, groupEnd, "", 22);
    // The count includes the implicit input layer: ten added parameters plus one make 11.
    if (!err) out->num_params = paramCount;
    return err;
}

// Reads one parameter at the current time and pairs the checkout with its check-in before
// returning, so callers have nothing to release. When the checkout fails the result is all zero,
// which the report shows as 0. Callers take only plain numbers from the copy; premiereRender,
// which needs the layer itself, holds its own checkout.
PF_ParamDef value(PF_InData* in, PF_ParamIndex index) {
    PF_ParamDef def{};
    if (in->inter.checkout_param(in->effect_ref, index, in->current_time, in->time_step,
                                 in->time_scale, &def) == PF_Err_NONE) {
        // Copied before the check-in, since the host receives the address of def again and may
        // change it.
        PF_ParamDef copy = def;
        in->inter.checkin_param(in->effect_ref, &def);
        return copy;
    }
    return PF_ParamDef{};
}

// Returns -1 when the suite can't be acquired or the count is left unwritten, so a test can tell
// "no answer" from a layer with 0 masks.
A_long maskCount(PF_InData* in) {
    const void* suite = nullptr;
    if (in->pica_basicP->AcquireSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, &suite) !=
        kSPNoError)
        return -1;
    A_long count = -1;
    static_cast<const PF_PathQuerySuite1*>(suite)->num_paths(in->effect_ref, PF_LayerIndex_CURRENT,
                                                             &count);
    // Seed 777 asks the probe to break a host rule: the suite stays acquired.
    if (value(in, seedIndex).u.sd.value != 777)
        in->pica_basicP->ReleaseSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
    return count;
}

// The values as the host stores them: popups 1-based, percent sliders 0..100, angles 16.16.
PF_Err report(PF_InData* in, PF_OutData* out, const PF_EffectWorld* layer, A_long masks) {
    // Tested first, so a requested failure replaces the value report entirely. In both render
    // paths the copy to the output has been attempted by then.
    if (value(in, failIndex).u.bd.value) {
        std::snprintf(out->return_msg, sizeof out->return_msg, "failing as asked");
        out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // The angle is printed raw: 90 degrees appears as 90 * 65536 = 5898240. A missing layer
    // appears as 0x0. Tests read this text, so its wording and order are part of what they depend
    // on.
    std::snprintf(out->return_msg, sizeof out->return_msg,
                  "probe: mode %d seed %d influence %.4f content %.4f angle %d normalize %d layer "
                  "%dx%d masks %d "
                  "size %dx%d time %d",
                  value(in, modeIndex).u.pd.value, value(in, seedIndex).u.sd.value,
                  value(in, influenceIndex).u.fs_d.value, value(in, contentIndex).u.fs_d.value,
                  value(in, angleIndex).u.ad.value, value(in, normalizeIndex).u.bd.value,
                  layer ? layer->width : 0, layer ? layer->height : 0, masks, in->width, in->height,
                  in->current_time);
    // Set together with a success result: the flag makes the host show the message although the
    // render did not fail.
    out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
    return PF_Err_NONE;
}

// Requests the input and the layer parameter over the same area as the requested output. Both
// checkouts have to happen here, because smartRender fetches their pixels by the ids given in this
// step.
PF_Err smartPreRender(PF_InData* in, PF_PreRenderExtra* extra) {
    PF_CheckoutResult input{};
    PF_Err err =
        extra->cb->checkout_layer(in->effect_ref, inputIndex, 0, &extra->input->output_request,
                                  in->current_time, in->time_step, in->time_scale, &input);
    if (err) return err;
    PF_CheckoutResult layer{};
    err = extra->cb->checkout_layer(in->effect_ref, layerIndex, layerCheckoutId,
                                    &extra->input->output_request, in->current_time, in->time_step,
                                    in->time_scale, &layer);
    if (err) return err;
    // The output is a plain copy of the input, so it covers the input's rectangles; the layer's
    // extent has no influence.
    extra->output->result_rect = input.result_rect;
    extra->output->max_result_rect = input.max_result_rect;
    return PF_Err_NONE;
}

// VELMORA_PROBE_REPLACE=TIME:SOURCE:TARGET moves SOURCE onto TARGET (or, without a SOURCE,
// removes TARGET) while the frame at TIME renders: a file of a clip that another program
// changes while the clip renders.
void replaceFileAsAsked(A_long time) {
    const char* asked = std::getenv("VELMORA_PROBE_REPLACE");
    if (asked == nullptr) return;
    const std::string text(asked);
    const auto first = text.find(':');
    // With "2000:/tmp/a:/tmp/b" the colons are at 4 and 11, giving source "/tmp/a" and target
    // "/tmp/b". "2000::/tmp/b" has an empty source and so removes the target. Everything after the
    // second colon belongs to the target, so only the target may contain further colons.
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || std::atol(text.substr(0, first).c_str()) != time) return;
    const std::string source = text.substr(first + 1, second - first - 1);
    const std::string target = text.substr(second + 1);
    if (source.empty())
        std::remove(target.c_str());
    else
        std::rename(source.c_str(), target.c_str());
}

// Changes the file before asking for any pixels, then copies input to output and reports. The
// message is written last, while the layer is still checked out, because report reads its size.
PF_Err smartRender(PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra) {
    replaceFileAsAsked(in->current_time);
    PF_EffectWorld* input = nullptr;
    PF_EffectWorld* layer = nullptr;
    PF_EffectWorld* output = nullptr;
    PF_Err err = extra->cb->checkout_layer_pixels(in->effect_ref, 0, &input);
    if (!err) err = extra->cb->checkout_layer_pixels(in->effect_ref, layerCheckoutId, &layer);
    if (!err) err = extra->cb->checkout_output(in->effect_ref, &output);
    // A missing input or output skips the copy without an error, and the values are still
    // reported.
    if (!err && input && output)
        err = in->utils->copy(in->effect_ref, input, output, nullptr, nullptr);
    if (!err) err = report(in, out, layer, maskCount(in));
    extra->cb->checkin_layer_pixels(in->effect_ref, 0);
    extra->cb->checkin_layer_pixels(in->effect_ref, layerCheckoutId);
    return err;
}

// The render path without a pre-render step: the input arrives in params, but the layer parameter
// must be checked out here. A failed layer checkout isn't returned as an error; it is reported as
// 0x0. Masks are not queried on this path, hence the fixed -1.
PF_Err premiereRender(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output) {
    PF_Err err =
        in->utils->copy(in->effect_ref, &params[inputIndex]->u.ld, output, nullptr, nullptr);
    PF_ParamDef layer{};
    const PF_Err layerErr = in->inter.checkout_param(in->effect_ref, layerIndex, in->current_time,
                                                     in->time_step, in->time_scale, &layer);
    if (!err)
        err =
            report(in, out, layerErr == PF_Err_NONE && layer.u.ld.data ? &layer.u.ld : nullptr, -1);
    // Checked in only after report has read the layer through a pointer into this definition, and
    // only if the checkout succeeded.
    if (layerErr == PF_Err_NONE) in->inter.checkin_param(in->effect_ref, &layer);
    return err;
}

}  // namespace

PF_EXPORTED_ENTRY PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
    switch (cmd) {
        case PF_Cmd_GLOBAL_SETUP:
            out_data->my_version = PF_VERSION(1, 0, 0, PF_Stage_DEVELOP, 0);
            out_data->out_flags = PF_OutFlag_DEEP_COLOR_AWARE;
            // Hosts that support smart rendering send the pre-render and render pair because of
            // this flag; others send PF_Cmd_RENDER, so both paths have to yield the same kind of
            // report.
            out_data->out_flags2 =
                PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE;
            return PF_Err_NONE;
        case PF_Cmd_PARAMS_SETUP:
            return paramsSetup(in_data, out_data);
        case PF_Cmd_SMART_PRE_RENDER:
            return smartPreRender(in_data, static_cast<PF_PreRenderExtra*>(extra));
        case PF_Cmd_SMART_RENDER:
            return smartRender(in_data, out_data, static_cast<PF_SmartRenderExtra*>(extra));
        case PF_Cmd_RENDER:
            return premiereRender(in_data, out_data, params, output);
        // Hosts send many more commands than the probe handles; answering them with success lets
        // the session go on.
        default:
            return PF_Err_NONE;
    }
}
