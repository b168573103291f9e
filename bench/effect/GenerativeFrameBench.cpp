// Each benchmark times its subject against a baseline in the same iterations and reports
// ratio = subject time / baseline time; the iteration time shown is the subject's.
#include "support/PairedTiming.h"
#include <benchmark/benchmark.h>

#include <ATen/ATen.h>
#include <torch/script.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ModelKeys.h"
#include "aehost/PixelFormats.h"
#include "aehost/WorldPixels.h"
#include "common/Logging.h"
#include "host/session/Host.h"
#include "model/MemoryReadAdapter64.h"
#include "model/ModelBytes.h"
#include "model/ModelDefinition.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {


constexpr A_long frameWidth = 1920;
constexpr A_long frameHeight = 1080;
constexpr A_long noiseSeedId = 1032;
constexpr A_long noiseTypeId = 1025;
constexpr A_long noiseLayerId = 10;

using quarn::bench::compare;

// A session of the module in the stand-in host over a 1920 x 1080 8-bit layer, with the
// effect's defaults: "Generative", class 948, "Resolution" Low ("bg 128"), "Scaling" Inside.
class FrameSession {
public:
    FrameSession() : host_(host::Host::load(VELMORA_MODULE_FILE)) {
        host_->composition().setLayer(0, host::Image::filled(frameWidth, frameHeight, {1.0f, 0.2f, 0.4f, 0.6f}));
        if (host_->beginSession() != PF_Err_NONE) throw std::runtime_error("session did not start");
        seedIndex_ = host_->composition().params().findById(noiseSeedId).value();
    }
    ~FrameSession() { host_->endSession(); }

    // A seed the result cache has not seen, so the frame is computed.
    void changeFrame() { host_->composition().params().setSlider(seedIndex_, nextSeed_++ % 10000 + 1); }
    // "Noise Type" "Custom Layer" with that picture as the "Noise" layer, or "Generated" again.
    void useNoiseLayer(host::Image picture) {
        auto& params = host_->composition().params();
        params.setPopup(params.findById(noiseTypeId).value(), 2);
        host_->composition().setLayer(params.findById(noiseLayerId).value(), std::move(picture));
    }
    void useGeneratedNoise() {
        host_->composition().params().setPopup(host_->composition().params().findById(noiseTypeId).value(), 1);
    }
    void render() {
        if (host_->renderFrame(0).err != PF_Err_NONE) throw std::runtime_error("frame failed");
    }

private:
    std::unique_ptr<host::Host> host_;
    PF_ParamIndex seedIndex_ = 0;
    PF_ParamValue nextSeed_ = 1;
};

// The stand-in generator itself, straight from its file.
torch::jit::Module directGenerator() {
    QuarnModel::ModelDefinitionFromFile definition(os::wideFromNarrow(VELMORA_PLUGIN_DIR),
                                                   std::string(build::keyBg128) + ".bin", "bg 128", true, false,
                                                   build::keyBg128, 4, true, true, true, false);
    ModelBytes bytes = definition.load();
    torch::jit::Module module =
        torch::jit::load(std::make_shared<QuarnModel::MemoryReadAdapter64>(bytes.data.get(), bytes.size));
    module.eval();
    return module;
}

// glibc's allocator gives large blocks back to the system and maps them again by thresholds it
// moves as it sees blocks freed, so whether the direct baseline faults its 60 MB in afresh every
// iteration depends on what else the process allocates (the frame's own buffers no longer come
// from it). Held here, both sides work from memory touched before, and the ratio compares the
// work, not the allocator's guesses.
void holdHeapMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
}

void BM_GenerativeFrameVsDirectForward(benchmark::State& state) {
    holdHeapMemory();
    FrameSession session;
    setLogLevels(logLevelWarn);
    torch::jit::Module generator = directGenerator();
    const at::Tensor noise = at::sin(at::arange(128, at::kFloat) * (2.0 * M_PI / 128.0)).unsqueeze(0);
    at::Tensor classes = at::zeros({1, 1000});
    classes[0][947] = 1.0f;
    const at::Tensor variety = at::ones({1});

    // One conversion of a frame-sized tensor into an 8-bit host world.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(frameWidth) * frameHeight * 4);
    PF_EffectWorld world{};
    world.width = frameWidth;
    world.height = frameHeight;
    world.rowbytes = frameWidth * 4;
    world.data = reinterpret_cast<PF_PixelPtr>(pixels.data());
    const PixelFormatInfo& format = *pixelFormatInfo(PF_PixelFormat_ARGB32);

    compare(
        state,
        [&] {
            at::NoGradGuard noGradient;
            const at::Tensor image = generator.forward({noise, classes, variety}).toTensor();
            const QuarnTensor frame(at::cat({at::ones({1, 1, frameHeight, frameWidth}),
                                             at::upsample_nearest2d((image + 1.0) * 0.5, {frameHeight, frameWidth})},
                                            1),
                                    orderBchw, colorArgb);
            writeColorsToHostMemory(worldColorTensor(frame, world, format), world, world.data, format);
            benchmark::DoNotOptimize(pixels.data());
        },
        [&] {
            session.changeFrame();
            session.render();
        });
}
BENCHMARK(BM_GenerativeFrameVsDirectForward)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame whose noise comes from a 1920 x 1080 layer (through the world to tensor conversion),
// against a frame of generated noise. Each iteration's layer is a picture not seen before, made
// outside the timing.
void BM_NoiseLayerFrameVsGeneratedNoise(benchmark::State& state) {
    FrameSession session;
    setLogLevels(logLevelWarn);
    using Clock = std::chrono::steady_clock;
    double generatedSeconds = 0.0, layerSeconds = 0.0;
    int picture = 0;
    for (auto _ : state) {
        session.useGeneratedNoise();
        session.changeFrame();
        const auto t0 = Clock::now();
        session.render();
        const auto t1 = Clock::now();
        const float shade = static_cast<float>(++picture % 1000) / 1000.0f;
        session.useNoiseLayer(host::Image::filled(frameWidth, frameHeight, {1.0f, shade, 0.5f, 1.0f - shade}));
        const auto t2 = Clock::now();
        session.render();
        const auto t3 = Clock::now();
        generatedSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double layer = std::chrono::duration<double>(t3 - t2).count();
        layerSeconds += layer;
        state.SetIterationTime(layer);
    }
    session.useGeneratedNoise();
    state.counters["baseline_ms"] = 1e3 * generatedSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = layerSeconds / generatedSeconds;
}
BENCHMARK(BM_NoiseLayerFrameVsGeneratedNoise)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);

void BM_CachedFrameVsFirstRender(benchmark::State& state) {
    FrameSession session;
    setLogLevels(logLevelWarn);
    compare(
        state,
        [&] {
            session.changeFrame();
            session.render();
        },
        [&] { session.render(); });
}
BENCHMARK(BM_CachedFrameVsFirstRender)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn
