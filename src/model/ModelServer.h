#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/NodeHash.h"
#include "values/QuarnIValue.h"
#include "model/InferenceOptions.h"
#include "model/QuarnModel.h"

namespace quarn {

class CacheServer;

// The process-wide registry and runner of models.
class ModelServer {
public:
    explicit ModelServer(std::shared_ptr<CacheServer> cache);
    ~ModelServer();
    ModelServer(const ModelServer&) = delete;
    ModelServer& operator=(const ModelServer&) = delete;

    // A name that is already registered keeps its first definition.
    void registerModel(std::shared_ptr<QuarnModel::ModelDefinition> definition);
    // Writes `model` only when the name is registered.
    bool findModel(std::string name, std::shared_ptr<QuarnModel>& model);
    // Throws when the name is not registered.
    void modelHash(NodeHash& result, std::string name);
    std::shared_ptr<CacheServer> cacheServer();

    void moveAllToCpu();
    void unloadAll();
    // All models to the CPU, the cache emptied, CUDA's cached blocks released.
    void freeMemory();

    // Runs the model (or answers from the cache under `key`); one retry after freeing memory.
    // Loading failures and other user messages pass out unchanged.
    void run(std::vector<QuarnIValue>& result, std::string name, std::vector<QuarnIValue> inputs,
             const RunFlags& flags, const InferenceOptions& options, const NodeHash& key,
             std::string method, bool store);

    // Picks the pass by options.runMode.
    std::vector<QuarnIValue> runInMode(QuarnModel& model, std::vector<QuarnIValue> inputs,
                                       const RunFlags& flags, const InferenceOptions& options,
                                       std::string method);

private:
    std::map<std::string, std::shared_ptr<QuarnModel>> models_;
    std::shared_ptr<CacheServer> cache_;
};

// Filled by Global Setup; models are registered through it and model-running nodes hold it.
extern std::shared_ptr<ModelServer> sharedModelServer;
// Guards every registry operation; taken before the model lock, never after it.
extern std::recursive_mutex modelServerMutex;

}  // namespace quarn
