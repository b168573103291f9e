// A frame through the stand-in host whose effect only copies its input to its output: what the
// host itself costs a frame (the layer world, the output world, the read-back), against memcpy
// of the frame's bytes in the same iterations.
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/session/Host.h"
#include "support/PairedTiming.h"

namespace quarn {
namespace {

constexpr A_long frameWidth = 1920;
constexpr A_long frameHeight = 1080;

PF_Err copyPreRender(PF_InData* in, PF_PreRenderExtra* extra) {
    PF_CheckoutResult input{};
    const PF_Err err = extra->cb->checkout_layer(in->effect_ref, 0, 0, &extra->input->output_request,
                                                 in->current_time, in->time_step, in->time_scale, &input);
    extra->output->result_rect = input.result_rect;
    extra->output->max_result_rect = input.max_result_rect;
    return err;
}

PF_Err copyRender(PF_InData* in, PF_SmartRenderExtra* extra) {
    PF_EffectWorld* src = nullptr;
    PF_EffectWorld* dst = nullptr;
    PF_Err err = extra->cb->checkout_layer_pixels(in->effect_ref, 0, &src);
    if (!err) err = extra->cb->checkout_output(in->effect_ref, &dst);
    if (!err && src && dst) {
        const std::size_t pixelBytes = (src->world_flags & PF_WorldFlag_FLOAT)  ? sizeof(PF_PixelFloat)
                                       : (src->world_flags & PF_WorldFlag_DEEP) ? sizeof(PF_Pixel16)
                                                                                : sizeof(PF_Pixel8);
        const std::size_t rowBytes = static_cast<std::size_t>(src->width) * pixelBytes;
        for (A_long y = 0; y < src->height && y < dst->height; ++y)
            std::memcpy(reinterpret_cast<char*>(dst->data) + static_cast<std::size_t>(dst->rowbytes) * y,
                        reinterpret_cast<const char*>(src->data) + static_cast<std::size_t>(src->rowbytes) * y,
                        rowBytes);
    }
    extra->cb->checkin_layer_pixels(in->effect_ref, 0);
    return err;
}

// The effect: Smart Render of a copy of its own layer; nothing else.
PF_Err copyEffect(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void* extra) {
    switch (cmd) {
        case PF_Cmd_PARAMS_SETUP: out->num_params = 1; return PF_Err_NONE;
        case PF_Cmd_SMART_PRE_RENDER: return copyPreRender(in, static_cast<PF_PreRenderExtra*>(extra));
        case PF_Cmd_SMART_RENDER: return copyRender(in, static_cast<PF_SmartRenderExtra*>(extra));
        default: return PF_Err_NONE;
    }
}

std::size_t channelBytes(PF_PixelFormat format) {
    switch (format) {
        case PF_PixelFormat_ARGB64: return 2;
        case PF_PixelFormat_ARGB128: return 4;
        default: return 1;
    }
}

// range(0): bits per channel of the worlds; range(1): 1 times memcpy of the host's float picture
// of the frame (the larger side), 0 of the world's own bytes.
void BM_CopyFrameThroughHostVsMemcpy(benchmark::State& state) {
    const PF_PixelFormat format = state.range(0) == 32   ? PF_PixelFormat_ARGB128
                                  : state.range(0) == 16 ? PF_PixelFormat_ARGB64
                                                         : PF_PixelFormat_ARGB32;
    host::HostOptions options;
    options.pixelFormat = format;
    host::Host host(copyEffect, options);
    host.composition().setLayer(0, host::Image::filled(frameWidth, frameHeight, {1.0f, 0.2f, 0.4f, 0.6f}));
    if (host.beginSession() != PF_Err_NONE) throw std::runtime_error("session did not start");

    const std::size_t pixels = static_cast<std::size_t>(frameWidth) * frameHeight;
    const std::size_t bytes = pixels * 4 * (state.range(1) ? sizeof(float) : channelBytes(format));
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 2);
    quarn::bench::compare(
        state,
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        },
        [&] {
            const host::FrameResult frame = host.renderFrame(0);
            if (frame.err != PF_Err_NONE || !frame.output) throw std::runtime_error("frame failed");
            benchmark::DoNotOptimize(frame.output->argb.data());
        });
    if (!host.breaches().empty()) throw std::runtime_error(host.breaches().describe());
    host.endSession();
}
BENCHMARK(BM_CopyFrameThroughHostVsMemcpy)
    ->ArgNames({"bits", "picture"})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({16, 1})
    ->Args({32, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn
