/*
 * Drives one frame through the plug-in and gathers what comes back in a FrameResult. Both entry
 * points set the current time, send their commands through runCommand and compute an identity from
 * the time, the downsampling, the parameter values and the layer states. They end by passing the
 * output world to keepOutput with s.mutex held. The After Effects path also keeps per-frame state
 * in s.frame, which it resets before its first command and again once the worlds are handed back.
 */
#include "host/session/RenderPass.h"

#include <cstring>

#include "host/api/ServedCalls.h"
#include "host/session/CommandRunner.h"
#include "host/session/ParamArray.h"
#include "host/state/ParamKind.h"

namespace quarn::host {

namespace {

A_short bitDepth(PF_PixelFormat format) {
    switch (format) {
        case PF_PixelFormat_ARGB64: return 16;
        case PF_PixelFormat_ARGB128: return 32;
        default: return 8;
    }
}

// FNV-1a over what makes a frame: its time, the values, the layer states, the mix-in.
class FrameIdentity {
public:
    // Hashes the value's bytes as they lie in memory, so a type with padding or pointers would
    // give equal values different identities.
    template <typename T>
    void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) addByte(bytes[i]);
    }
    void addBytes(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) addByte(b);
    }
    void addBytes(ValueBytes bytes) {
        for (std::size_t i = 0; i < bytes.size; ++i) addByte(bytes.data[i]);
    }
    std::uint64_t value() const { return hash_; }

private:
    void addByte(unsigned char b) {
        // The XOR must come before the multiplication: the other order is FNV-1 and gives other
        // values. The product wraps modulo 2^64, as unsigned arithmetic does.
        hash_ ^= b;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The order of the additions is part of the result, so moving one changes the identity of every
// frame. An index listed twice in `layers` adds its state twice.
std::uint64_t frameIdentity(const HostState& s, A_long time, const std::vector<PF_ParamIndex>& layers,
                            const std::vector<std::uint8_t>& mixIn) {
    FrameIdentity id;
    id.add(time);
    const EffectLayer& layer = s.composition.effectLayer();
    id.add(layer.downsampleX.num);
    id.add(layer.downsampleX.den);
    id.add(layer.downsampleY.num);
    id.add(layer.downsampleY.den);
    const ParamStore& params = s.composition.params();
    // Starts at 1 because parameter 0 is the input layer, whose content counts through `layers`
    // instead. Types without a ParamKind add nothing.
    for (A_long i = 1; i < params.count(); ++i) {
        const PF_ParamDef& def = params.def(i);
        if (const ParamKind* kind = paramKind(def.param_type)) id.addBytes(kind->valueBytes(def));
    }
    for (PF_ParamIndex index : layers) {
        const PF_State state = s.composition.stateOf(index, time);
        id.add(state);
    }
    id.addBytes(mixIn);
    return id.value();
}

PF_RenderRequest outputRequest(const HostState& s) {
    const EffectLayer& layer = s.composition.effectLayer();
    PF_RenderRequest request{};
    request.rect = {0, 0, scaledSize(layer.width, layer.downsampleX), scaledSize(layer.height, layer.downsampleY)};
    request.field = PF_Field_FRAME;
    request.channel_mask = PF_ChannelMask_ARGB;
    return request;
}

// The caller holds s.mutex. A null output leaves both the result and lastOutput as they were.
// Otherwise the result and lastOutput share the new world, so it outlives whichever of them lets
// go first.
void keepOutput(HostState& s, HostWorld* output, FrameResult& result, std::shared_ptr<HostWorld>& lastOutput) {
    if (!output) return;
    // The world of the frame before serves the next frame's output once its frame is read.
    s.worlds.retire(std::move(lastOutput), WorldUse::output);
    lastOutput = s.worlds.take(output);
    result.output = FrameOutput(std::shared_ptr<const HostWorld>(lastOutput));
}

}  // namespace

// A failed pre-render skips the render command but not the cleanup: the plug-in's pre-render data,
// the checked-out worlds and s.frame are dealt with on both paths.
FrameResult renderAfterEffects(HostState& s, A_long time, PF_Handle sequenceData) {
    FrameResult result;
    result.time = time;
    s.currentTime = time;
    // Clears the checkouts, mix-in and output of the frame before, which would otherwise count
    // towards this one.
    s.frame = FrameState{};

    PF_PreRenderInput input{};
    input.output_request = outputRequest(s);
    input.bitdepth = bitDepth(s.cpuFormat());
    input.what_gpu = s.options.gpuFramework;
    PF_PreRenderOutput output{};
    PF_PreRenderExtra preExtra{&input, &output, preRenderCallbacks()};
    const CommandReturn pre = runCommand(s, {PF_Cmd_SMART_PRE_RENDER, nullptr, nullptr, &preExtra, sequenceData});
    result.preRenderFlags = output.flags;
    result.resultRect = output.result_rect;
    result.maxResultRect = output.max_result_rect;
    // Copied out now because the reset of s.frame at the end discards it. The identity is taken
    // even when pre-render failed, from the checkouts made until then.
    result.guidMixIn = s.frame.guidMixIn;
    std::vector<PF_ParamIndex> layers;
    for (const auto& [id, checkout] : s.frame.checkouts) layers.push_back(checkout.index);
    result.identity = frameIdentity(s, time, layers, result.guidMixIn);

    if (pre.err != PF_Err_NONE) {
        result.err = pre.err;
        result.failedCommand = PF_Cmd_SMART_PRE_RENDER;
    } else {
        // Both sides must agree: with the flag set but no framework in the options, gpu is false
        // and the frame goes through PF_Cmd_SMART_RENDER with what_gpu set to none.
        const bool gpu = (output.flags & PF_RenderOutputFlag_GPU_RENDER_POSSIBLE) &&
                         s.options.gpuFramework != PF_GPU_Framework_NONE;
        // Set before the render command goes out, so that callbacks made during it find this
        // frame's values.
        s.frame.gpu = gpu;
        s.frame.outputRect = output.result_rect;
        PF_SmartRenderInput renderInput{};
        renderInput.output_request = input.output_request;
        renderInput.bitdepth = input.bitdepth;
        renderInput.pre_render_data = output.pre_render_data;
        renderInput.what_gpu = gpu ? s.options.gpuFramework : PF_GPU_Framework_NONE;
        PF_SmartRenderExtra renderExtra{&renderInput, smartRenderCallbacks()};
        const PF_Cmd cmd = gpu ? PF_Cmd_SMART_RENDER_GPU : PF_Cmd_SMART_RENDER;
        const CommandReturn render = runCommand(s, {cmd, nullptr, nullptr, &renderExtra, sequenceData});
        // Means that the render command was sent, not that it succeeded; err and failedCommand
        // tell that.
        result.rendered = true;
        result.onGpu = gpu;
        if (render.err != PF_Err_NONE) {
            result.err = render.err;
            result.failedCommand = cmd;
        }
    }
    // Comes after the render, which still reads this data, and before the lock, so the plug-in's
    // function does not run with s.mutex held here.
    if (output.delete_pre_render_data_func) output.delete_pre_render_data_func(output.pre_render_data);
    std::lock_guard<std::mutex> lock(s.mutex);
    // The output has to be taken before s.frame is reset, as the pointer to it lives there.
    keepOutput(s, s.frame.output, result, s.lastOutput);
    for (auto& [id, checkout] : s.frame.checkouts) s.releaseWorld(checkout.pixels);
    s.frame = FrameState{};
    return result;
}

FrameResult renderPremiere(HostState& s, A_long time, PF_Handle sequenceData) {
    FrameResult result;
    result.time = time;
    s.currentTime = time;
    const EffectLayer& layer = s.composition.effectLayer();
    HostWorld* input = nullptr;
    HostWorld* output = nullptr;
    {
        // This scope ends the lock before the command runs. The same mutex is locked again below,
        // and std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(s.mutex);
        input = s.makeLayerWorld(0, time, nullptr, s.cpuFormat());
        output = s.makeOutputWorld(scaledSize(layer.width, layer.downsampleX),
                                   scaledSize(layer.height, layer.downsampleY), s.cpuFormat());
    }
    ParamArray params(s.composition.params());
    if (input) {
        // Assigning the world's record replaces the whole layer definition, so the parameter's own
        // dephault is saved first and put back.
        const A_long dephault = params.at(0).u.ld.dephault;
        params.at(0).u.ld = *input->record();
        params.at(0).u.ld.dephault = dephault;
    }
    // Only the input layer's state counts here, and the mix-in is empty because this path sends no
    // pre-render.
    result.identity = frameIdentity(s, time, {0}, {});
    const CommandReturn render = runCommand(s, {PF_Cmd_RENDER, params.list(), output->record(), nullptr, sequenceData});
    result.rendered = true;
    result.err = render.err;
    if (render.err != PF_Err_NONE) result.failedCommand = PF_Cmd_RENDER;
    std::lock_guard<std::mutex> lock(s.mutex);
    keepOutput(s, output, result, s.lastOutput);
    s.releaseWorld(input);
    return result;
}

}  // namespace quarn::host
