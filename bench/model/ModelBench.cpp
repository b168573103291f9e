// Each benchmark times its subject against a baseline in the same iterations and reports
// ratio = subject time / baseline time; the iteration time shown is the subject's.
#include "support/PairedTiming.h"
#include <benchmark/benchmark.h>

#include <ATen/ATen.h>
#include <torch/script.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ModelKeys.h"
#include "common/Logging.h"
#include "model/CacheServer.h"
#include "model/MemoryReadAdapter64.h"
#include "model/ModelBytes.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {

using quarn::bench::compare;

// The environment variable is read on every call and wins over the path compiled in, so one binary
// can run against another build's plugin folder.
std::string pluginFolder() {
    if (const char* buildDir = std::getenv("VELMORA_BUILD_DIR")) return std::string(buildDir) + "/plugin";
    return VELMORA_PLUGIN_DIR;
}

std::shared_ptr<QuarnModel::ModelDefinition> keyerDefinition() {
    return std::make_shared<QuarnModel::ModelDefinitionFromFile>(os::wideFromNarrow(pluginFolder()),
                                                                 std::string(build::keyDis) + ".bin", "d i s", true,
                                                                 true, build::keyDis, 4, true, true, true, false);
}

// at::rand gives values in [0, 1), so the tensor lies in [-0.5, 0.5). Each call draws new values,
// so a benchmark has to make one input and hand it to both sides for them to do the same work.
QuarnTensor keyerInput() {
    return QuarnTensor(at::rand({1, 3, 1080, 1920}) - 0.5, orderBchw, colorBrg);
}

InferenceOptions keyerOptions() {
    InferenceOptions options;
    options.outputOrder = orderBchw;
    options.outputColor = colorRaw;
    return options;
}

void quietLogs() { setLogLevels(logLevelWarn); }

// Both sides pass over 100u << 20 = 104857600 bytes, that is 13107200 words of 8 bytes. The key is
// folded once, outside the timing. The subject rewrites the buffer in place, so its contents carry
// over from one iteration to the next, while the baseline only reads it.
void BM_UnscrambleVsMemcpy(benchmark::State& state) {
    quietLogs();
    constexpr std::size_t size = 100u << 20;
    std::vector<std::uint64_t> buffer(size / 8, 0x0123456789abcdefULL);
    std::vector<std::uint64_t> copy(size / 8);
    const std::uint64_t word = foldScrambleKey(build::keyDis);
    compare(
        state, [&] { std::memcpy(copy.data(), buffer.data(), size); benchmark::DoNotOptimize(copy.data()); },
        [&] { applyScramble(buffer.data(), size, word, 1); benchmark::DoNotOptimize(buffer.data()); });
    // One buffer is counted per iteration, and with manual time the rate is therefore the
    // subject's alone, without the memcpy.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_UnscrambleVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ServerRunVsDirectModuleCall(benchmark::State& state) {
    quietLogs();
    auto definition = keyerDefinition();
    // The adapter below gets a raw pointer into these bytes, so they have to outlive the load.
    ModelBytes bytes = definition->load();
    torch::jit::Module direct =
        torch::jit::load(std::make_shared<QuarnModel::MemoryReadAdapter64>(bytes.data.get(), bytes.size));
    direct.eval();

    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    server->registerModel(definition);
    const QuarnTensor input = keyerInput();
    const InferenceOptions options = keyerOptions();
    std::vector<QuarnIValue> result;
    // One run before the loop keeps the server's first-run work out of the measured iterations.
    server->run(result, "d i s", {QuarnIValue(input)}, RunFlags{}, options, NodeHash{}, "forward", false);

    compare(
        state,
        [&] {
            // Without the guard, autograd could record the direct call and make the baseline
            // dearer than plain inference.
            at::NoGradGuard noGradient;
            benchmark::DoNotOptimize(direct.forward({input.tensor}));
        },
        [&] {
            // store false: every iteration runs the model instead of hitting the cache.
            server->run(result, "d i s", {QuarnIValue(input)}, RunFlags{}, options, NodeHash{}, "forward", false);
            benchmark::DoNotOptimize(result.data());
        });
}
BENCHMARK(BM_ServerRunVsDirectModuleCall)->UseManualTime()->Unit(benchmark::kMillisecond);

// The model is called without a server, so setup is run here before the first forward. Both sides
// share the model and the inputs, and the options differ only in slices, so a ratio above 1 is the
// extra time slicing takes.
void BM_SlicedFourVsPlain(benchmark::State& state) {
    quietLogs();
    QuarnModel model(keyerDefinition());
    model.setup();
    const std::vector<QuarnIValue> inputs = {QuarnIValue(keyerInput())};
    const InferenceOptions plain = keyerOptions();
    InferenceOptions sliced = plain;
    sliced.slices = 4;
    compare(
        state, [&] { benchmark::DoNotOptimize(model.forward(inputs, RunFlags{}, plain, "forward")); },
        [&] { benchmark::DoNotOptimize(model.forwardSliced(inputs, RunFlags{}, sliced, "forward")); });
}
BENCHMARK(BM_SlicedFourVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn
