#include "ModesTestSupport.h"

#include <memory>

#include "effect/ModelCatalogue.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn::modestest {

void useStandInModels() {
    if (sharedModelServer) return;
    sharedModelServer = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    registerCatalogue(*sharedModelServer, os::wideFromNarrow(VELMORA_PLUGIN_DIR));
}

double maxAbsDifference(const at::Tensor& a, const at::Tensor& b) {
    if (a.sizes() != b.sizes()) return 1e9;
    return (a - b).abs().max().item<double>();
}

}  // namespace quarn::modestest
