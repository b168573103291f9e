// Per-node cost of the graph engine, as ratios against the same tensor operations called
// directly in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "common/Logging.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceOp.h"
#include "graph/MakeNode.h"
#include "model/CacheServer.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int chainLength = 1000;
const std::vector<std::int64_t> smallSizes{1, 3, 8, 8};

double nanoseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// What the pipelines set before rendering: only warnings and errors are written.
void quietLogs() { setLogLevels(logLevelWarn); }

QuarnTensor directChain(const QuarnTensor& start) {
    QuarnTensor t = start;
    for (int i = 0; i < chainLength; ++i) t = t.addScalar(1.0);
    return t;
}

std::shared_ptr<NodeOp> graphChain(std::int32_t seed) {
    auto node = makeNode<RandOp>({smallSizes, orderBchw, deviceCpu, typeFp32, colorRgb, seed});
    for (int i = 0; i < chainLength; ++i) node = makeNode<AddOp>({node, 1.0});
    return node;
}

// Each iteration times the direct chain, the building of the graph and its evaluation.
void BM_ChainOfCheapNodes(benchmark::State& state) {
    quietLogs();
    const QuarnTensor start = rand(smallSizes, orderBchw, deviceCpu, typeFp32, colorRgb, 1);
    double direct = 0, build = 0, evaluate = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(directChain(start));
        const auto t1 = Clock::now();
        const auto graph = graphChain(1);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(graph->evaluateGraph(nullptr, " "));
        const auto t3 = Clock::now();
        direct += nanoseconds(t0, t1);
        build += nanoseconds(t1, t2);
        evaluate += nanoseconds(t2, t3);
        state.SetIterationTime((nanoseconds(t1, t3)) * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["direct_us"] = direct / n / 1e3;
    state.counters["build_us"] = build / n / 1e3;
    state.counters["evaluate_us"] = evaluate / n / 1e3;
    state.counters["evaluate_ratio"] = evaluate / direct;
    state.counters["build_and_evaluate_ratio"] = (build + evaluate) / direct;
    state.counters["overhead_per_node_ns"] = (build + evaluate - direct) / n / chainLength;
}
BENCHMARK(BM_ChainOfCheapNodes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame whose model result is already cached: the graph is built again (its hashes included)
// and evaluation stops at the model-running node's cache entry.
void BM_CachedFrame(benchmark::State& state) {
    quietLogs();
    auto server = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    server->registerModel(std::make_shared<QuarnModel::ModelDefinitionFromFile>(
        os::wideFromNarrow(GRAPH_BENCH_DIR), GRAPH_BENCH_MODEL_FILE, "probe", false, false, "", 1, false, false,
        false, false));
    InferenceOptions options;
    options.outputOrder = orderBchw;
    const auto frame = [&] {
        const auto chain = graphChain(2);
        return makeNode<InferenceOp>({modelNameArgument("probe"), std::vector<std::shared_ptr<NodeOp>>{chain, chain},
                                      RunFlags{}, options, reservedArgument(), server, 0});
    };
    frame()->evaluateGraph(nullptr, " ");  // the first frame computes and fills the cache

    const QuarnTensor start = rand(smallSizes, orderBchw, deviceCpu, typeFp32, colorRgb, 2);
    double direct = 0, cached = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(directChain(start));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(frame()->evaluateGraph(nullptr, " "));
        const auto t2 = Clock::now();
        direct += nanoseconds(t0, t1);
        cached += nanoseconds(t1, t2);
        state.SetIterationTime(nanoseconds(t1, t2) * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["direct_us"] = direct / n / 1e3;
    state.counters["cached_frame_us"] = cached / n / 1e3;
    state.counters["cached_over_direct_ratio"] = cached / direct;
}
BENCHMARK(BM_CachedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Evaluating a graph that has already run: the output node answers from its kept result.
void BM_ReevaluateEvaluatedGraph(benchmark::State& state) {
    quietLogs();
    const auto graph = graphChain(3);
    graph->evaluateGraph(nullptr, " ");
    const QuarnTensor start = rand(smallSizes, orderBchw, deviceCpu, typeFp32, colorRgb, 3);
    double direct = 0, again = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(start.addScalar(1.0));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(graph->evaluateGraph(nullptr, " "));
        const auto t2 = Clock::now();
        direct += nanoseconds(t0, t1);
        again += nanoseconds(t1, t2);
        state.SetIterationTime(nanoseconds(t1, t2) * 1e-9);
    }
    state.counters["reevaluate_over_one_op_ratio"] = again / direct;
}
BENCHMARK(BM_ReevaluateEvaluatedGraph)->UseManualTime();

}  // namespace
}  // namespace quarn
