#pragma once
#include <ATen/core/ivalue.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/NodeHash.h"
#include "values/QuarnIValue.h"
#include "model/InferenceOptions.h"
#include "tensor/TensorEnums.h"

namespace torch::jit {
struct Module;
}

namespace quarn {

// Precision of a model's active copy.
using ModelType = std::int32_t;
inline constexpr ModelType modelTypeOriginal = 0;  // float32
inline constexpr ModelType modelTypeHalf = 1;      // float16

// "original" or "half"; any other value is refused after an err line.
std::string modelTypeName(ModelType type);

// The run-time object of one registered model. The module is loaded on the first run and kept
// as a float copy and, where the definition asks for one, a half copy.
class QuarnModel {
public:
    class ModelDefinition;
    class ModelDefinitionFromFile;
    class MemoryReadAdapter64;

    explicit QuarnModel(std::shared_ptr<ModelDefinition> definition);
    ~QuarnModel();
    QuarnModel(const QuarnModel&) = delete;
    QuarnModel& operator=(const QuarnModel&) = delete;

    // Loads the model unless it is loaded; failures reach the caller as MessageToUserException.
    void setup();
    // A placement that the definition forbids is ignored.
    void moveTo(DeviceType device, ModelType type);
    void unload();
    NodeHash hash() const;
    // Failures are logged and swallowed.
    void setAttribute(std::string name, c10::IValue value);

    // The plain pass: holds modelMutex throughout, loads and places the model, runs `method`.
    std::vector<QuarnIValue> forward(std::vector<QuarnIValue> inputs, RunFlags flags,
                                     InferenceOptions options, std::string method);
    std::vector<c10::IValue> prepareFeed(std::vector<QuarnIValue> inputs, InferenceOptions options);
    // Horizontal bands, each a plain pass of "forward", joined again along the height.
    std::vector<QuarnIValue> forwardSliced(std::vector<QuarnIValue> inputs, RunFlags flags,
                                           const InferenceOptions& options, std::string method);
    // Shifted and mirrored copies through the sliced pass, aligned back and averaged.
    std::vector<QuarnIValue> forwardMultisample(std::vector<QuarnIValue> inputs, RunFlags flags,
                                                const InferenceOptions& options, std::string method);

    const ModelDefinition& definition() const { return *definition_; }
    bool loaded() const { return loaded_; }
    DeviceType device() const { return device_; }
    ModelType modelType() const { return modelType_; }

private:
    std::unique_ptr<torch::jit::Module>* active_ = nullptr;
    std::unique_ptr<torch::jit::Module> floatModule_;
    std::unique_ptr<torch::jit::Module> halfModule_;
    DeviceType device_ = static_cast<DeviceType>(-1);  // -1 until the first setup
    ModelType modelType_ = modelTypeOriginal;
    std::shared_ptr<ModelDefinition> definition_;
    bool loaded_ = false;
    std::map<std::string, float> floatAttributes_;
    std::map<std::string, std::string> stringAttributes_;
};

// Shared by every model object: model computation in the process is serialised.
extern std::recursive_mutex modelMutex;

}  // namespace quarn
