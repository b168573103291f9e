/*
 * Keeps models by name and answers run requests, from the cache where the key is already stored
 * and by computing otherwise. On a miss, run finds the model, loads it and lets runInMode choose
 * the forward pass; a failed pass is repeated once after memory has been freed. The registry
 * methods lock modelServerMutex, which is recursive because they call one another. run does not
 * hold that lock while the model computes.
 */
#include "model/ModelServer.h"

#include <exception>
#include <variant>

#include "common/Exceptions.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "common/Text.h"
#include "model/CacheServer.h"
#include "model/CudaMemory.h"
#include "model/ModelDefinition.h"
#include "model/TorchText.h"

namespace quarn {

std::shared_ptr<ModelServer> sharedModelServer;
std::recursive_mutex modelServerMutex;

namespace {

constexpr const char* runFailedText =
    "Running of the ai model failed. This is probably due to insufficient amount of RAM or VRAM.";

// The module registers torchtext's TorchScript classes when it is loaded, before any model can be
// parsed; the model server's process-wide objects are made at that moment too.
[[maybe_unused]] const bool torchTextLoaded = loadTorchText();

}  // namespace

ModelServer::ModelServer(std::shared_ptr<CacheServer> cache) : cache_(std::move(cache)) {}

ModelServer::~ModelServer() = default;

void ModelServer::registerModel(std::shared_ptr<QuarnModel::ModelDefinition> definition) {
    std::lock_guard<std::recursive_mutex> lock(modelServerMutex);
    std::shared_ptr<QuarnModel> existing;
    if (findModel(definition->name, existing)) {
        logDebug("model {} already present", definition->name);
        return;
    }
    // Copied first, because the definition is moved away in the next statement and the log line
    // still needs the name.
    const std::string name = definition->name;
    models_.emplace(name, std::make_shared<QuarnModel>(std::move(definition)));
    logDebug("registered {}", name);
}

bool ModelServer::findModel(std::string name, std::shared_ptr<QuarnModel>& model) {
    std::lock_guard<std::recursive_mutex> lock(modelServerMutex);
    const auto it = models_.find(name);
    if (it == models_.end()) {
        logDebug("model {} not found", name);
        return false;
    }
    // The caller gets shared ownership, so the model object stays valid after the lock is
    // released.
    model = it->second;
    return true;
}

void ModelServer::modelHash(NodeHash& result, std::string name) {
    std::lock_guard<std::recursive_mutex> lock(modelServerMutex);
    std::shared_ptr<QuarnModel> model;
    if (!findModel(std::move(name), model)) {
        failWith("model not found for hash");
    }
    result = model->hash();
}

std::shared_ptr<CacheServer> ModelServer::cacheServer() { return cache_; }

void ModelServer::moveAllToCpu() {
    std::lock_guard<std::recursive_mutex> lock(modelServerMutex);
    // moveTo does nothing for a model that is not loaded, so this loop loads nothing.
    for (auto& entry : models_) entry.second->moveTo(deviceCpu, modelTypeOriginal);
}

void ModelServer::unloadAll() {
    std::lock_guard<std::recursive_mutex> lock(modelServerMutex);
    // The entries stay registered; a later run loads the model again through setup.
    for (auto& entry : models_) entry.second->unload();
}

void ModelServer::freeMemory() {
    // Models and cached values give up their GPU memory first. CUDA's allocator keeps freed blocks
    // for reuse, so releasing them comes last.
    moveAllToCpu();
    if (cache_) cache_->clear();
    releaseCudaCache();
}

std::vector<QuarnIValue> ModelServer::runInMode(QuarnModel& model, std::vector<QuarnIValue> inputs,
                                                const RunFlags& flags, const InferenceOptions& options,
                                                std::string method) {
    std::vector<QuarnIValue> copy = inputs;
    switch (options.runMode) {
        case runModePlain: return model.forward(std::move(copy), flags, options, std::move(method));
        case runModeMultisample: return model.forwardMultisample(std::move(copy), flags, options, std::move(method));
        case runModeSliced: return model.forwardSliced(std::move(copy), flags, options, std::move(method));
        default:
            logDebug("mode not supported");
            failWith("mode not supported");
    }
}

void ModelServer::run(std::vector<QuarnIValue>& result, std::string name, std::vector<QuarnIValue> inputs,
                      const RunFlags& flags, const InferenceOptions& options, const NodeHash& key,
                      std::string method, bool store) {
    logDebug("run {}", name);
    std::shared_ptr<CacheValue> cached;
    if (cache_) cache_->find(cached, key);
    if (cached) {
        logInfo("found entry in model server");
        // An entry of another kind under this key ends the run; it is not recomputed or replaced.
        if (cached->index() != cacheValueListIndex) {
            failWith("cache contains invalid entry");
        }
        result = std::get<cacheValueListIndex>(*cached);
        return;
    }

    logInfo("not cached in model server, compute...");
    std::shared_ptr<QuarnModel> model;
    if (!findModel(name, model)) {
        failWith("model {} not found", name);
    }
    // Outside the try block, so a loading failure reaches the caller at once and is not retried as
    // a lack of memory.
    model->setup();

    std::vector<QuarnIValue> outputs;
    try {
        // This moves the requested model to the CPU as well; its forward pass places it again.
        if (options.offload) {
            moveAllToCpu();
            releaseCudaCache();
        }
        // The inputs are passed as a copy, not moved, because the second attempt needs the same
        // list.
        outputs = runInMode(*model, inputs, flags, options, method);
    } catch (const MessageToUserException&) {
        // A message meant for the user goes out as it is, without a retry and without being
        // replaced by the general text.
        throw;
    } catch (const std::exception& first) {
        logError("inference failed on first try...");
        logError("{}", scrubPaths(first.what()));
        // The price of the retry is the whole cache, not just this model's entries.
        freeMemory();
        try {
            outputs = runInMode(*model, inputs, flags, options, method);
        } catch (const MessageToUserException&) {
            throw;
        } catch (const std::exception& second) {
            logError("failed on second attempt too...");
            logError("{}", scrubPaths(second.what()));
            logError("{}", runFailedText);
            throw MessageToUserException(runFailedText);
        }
    }

    // Reached only after a successful pass, so failures are not cached. The insertion comes before
    // the move that empties outputs.
    if (store && cache_) cache_->insert(CacheValue(std::in_place_index<cacheValueListIndex>, outputs), key);
    result = std::move(outputs);
}

}  // namespace quarn
