#include "model/JitConfig.h"

#include <torch/csrc/jit/api/module.h>
#include <torch/csrc/jit/runtime/graph_executor.h>

#include "common/Logging.h"

namespace quarn {

namespace {

void logFusionStrategy() {
    for (const auto& [behaviour, depth] : torch::jit::getFusionStrategy()) {
        logDebug("{}, {}", static_cast<int>(behaviour), depth);
    }
}

}  // namespace

void configureJit() {
    logDebug("set fusion...");
    logFusionStrategy();
    torch::jit::FusionStrategy strategy = {{torch::jit::FusionBehavior::DYNAMIC, 1},
                                           {torch::jit::FusionBehavior::STATIC, 1}};
    torch::jit::setFusionStrategy(strategy);
    torch::jit::setGraphExecutorOptimize(false);
    logFusionStrategy();
}

}  // namespace quarn
