/*
 * Turns a definition's bytes into checked TorchScript modules and places them on the CPU or the
 * GPU. setup loads the bytes, compares their digest, parses them, checks the tensors' bounds and
 * only then converts and copies the module. active_, device_, modelType_ and loaded_ together
 * describe the current placement and change under modelMutex. moveTo has an effect only after
 * setup, and unload drops the modules so that the next setup starts afresh.
 */
#include "model/QuarnModel.h"

#include <torch/script.h>

#include <cstring>
#include <exception>

#include "BuildSettings.h"
#include "common/Exceptions.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "model/LoaderErrorText.h"
#include "model/MemoryReadAdapter64.h"
#include "model/ModelDefinition.h"
#include "model/ModelDigest.h"
#include "model/StorageBounds.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

std::recursive_mutex modelMutex;

namespace {

constexpr const char* notFoundText =
    "Model file was not found. This means the installation is probably faulty. Please open support ticket.";
constexpr const char* parsingText = "Error during model parsing.";
constexpr const char* invalidText = "Model file is invalid";

// MessageToUserException keeps only the pointer, so the text lives as long as the program.
const char* deprecatedText() {
    static const std::string text =
        std::string("Model is deprecated. In order to use it follow instructions on ") + build::docsUrl;
    return text.c_str();
}

// Does not return, so the code after a catch block that calls it runs only on success.
[[noreturn]] void tellUser(const char* text) {
    logError("{}", text);
    throw MessageToUserException(text);
}

// LibTorch's loader is not safe against arbitrary bytes, so only bytes with the digest set for the
// model reach it; a digest that differs fails the way a file the loader refuses fails.
void checkDigest(const QuarnModel::ModelDefinition& definition, const ModelBytes& bytes) {
    if (definition.digest.empty()) {
        logWarn("model {} is unchecked: no digest is set for its key", definition.name);
        return;
    }
    // A failed computation gives an empty text, which cannot equal the digest set here, so the
    // model is refused. The comparison is exact: a digest set in upper-case letters would not
    // match.
    const std::string found = sha256Hex(bytes.data.get(), bytes.size);
    if (found == definition.digest) return;
    logError("model {}: the file's digest {} is not the digest {} set for its key", definition.name, found,
             definition.digest);
    tellUser(parsingText);
}

// The loader takes a storage's size from the archive without comparing it with the tensors over
// it; a tensor beyond its storage would be read past its end by the first computation.
void checkStorageBounds(const QuarnModel::ModelDefinition& definition, const torch::jit::Module& module) {
    try {
        const auto outside = firstTensorOutsideStorage(module);
        if (!outside) return;
        // Both a tensor found outside its storage and a walk that throws lead to the same refusal
        // below; only the log tells them apart.
        logError("model {}: tensor {} reaches beyond its storage", definition.name, *outside);
    } catch (const std::exception& e) {
        logError("model {}: its tensors cannot be walked: {}", definition.name, loaderErrorText(e));
    }
    tellUser(invalidText);
}

}  // namespace

std::string modelTypeName(ModelType type) {
    switch (type) {
        case modelTypeOriginal: return "original";
        case modelTypeHalf: return "half";
        default:
            failWith("model type not known");
    }
}

QuarnModel::QuarnModel(std::shared_ptr<ModelDefinition> definition) : definition_(std::move(definition)) {}

QuarnModel::~QuarnModel() = default;

void QuarnModel::setup() {
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    // A loaded model keeps its placement and attributes, so callers may call this before each run.
    if (loaded_) return;
    // If a later step throws, loaded_ is still false and the next call replaces this module with a
    // new one.
    floatModule_ = std::make_unique<torch::jit::Module>();

    // Declared outside the try block because the adapter is given a bare pointer into this buffer,
    // which has to live until parsing ends.
    ModelBytes bytes;
    try {
        bytes = definition_->load();
    } catch (const std::exception& e) {
        logError("{}", loaderErrorText(e));
        // For a deprecated model a failed load points the user to the instructions; otherwise the
        // installation is blamed.
        tellUser(definition_->deprecated ? deprecatedText() : notFoundText);
    }

    checkDigest(*definition_, bytes);
    try {
        auto adapter = std::make_shared<MemoryReadAdapter64>(bytes.data.get(), bytes.size);
        logDebug("start parsing model...");
        *floatModule_ = torch::jit::load(adapter, c10::Device(c10::kCPU, -1));
        logDebug("finished parsing model...");
    } catch (const std::exception& e) {
        logError("{}", loaderErrorText(e));
        tellUser(parsingText);
    }

    try {
        // Evaluation mode switches layers such as dropout and batch normalisation to their
        // inference behaviour.
        floatModule_->eval();
    } catch (const std::exception& e) {
        logDebug("eval failed");
        logDebug("{}", loaderErrorText(e));
        tellUser(invalidText);
    }
    // Checked before the float conversion, the first step that reads the tensors' elements.
    checkStorageBounds(*definition_, *floatModule_);

    floatModule_->to(at::kFloat, false);
    if (definition_->hasHalf) {
        // A deep copy has its own tensors, so converting it to float16 leaves the float32 weights
        // as they are.
        halfModule_ = std::make_unique<torch::jit::Module>(floatModule_->deepcopy());
        halfModule_->to(at::kHalf, false);
        halfModule_->eval();
    } else {
        halfModule_.reset();
    }

    // Points at the owning member, not at the module itself.
    active_ = &floatModule_;
    device_ = deviceCpu;
    modelType_ = modelTypeOriginal;
    // Set only after parsing, checks and conversions have succeeded, so a partly built model does
    // not count as loaded.
    loaded_ = true;
    logDebug("setup model {}", definition_->name);

    for (const auto& [name, value] : floatAttributes_) {
        logDebug("{}, {}", name, value);
        // Widened to double, because a TorchScript float holds 64 bits.
        setAttribute(name, c10::IValue(static_cast<double>(value)));
    }
    for (const auto& [name, value] : stringAttributes_) {
        logDebug("{}, {}", name, value);
        setAttribute(name, c10::IValue(value));
    }
}

void QuarnModel::moveTo(DeviceType device, ModelType type) {
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    logDebug("move model to {} with {}", deviceName(device), modelTypeName(type));
    if (!loaded_) {
        logDebug("model is not loaded, do nothing...");
        return;
    }
    if (device == device_ && type == modelType_) {
        logDebug("model already in right mode");
        return;
    }

    const bool toCpu = device == deviceCpu && type == modelTypeOriginal;
    const bool toCuda = device == deviceCuda && definition_->cudaAllowed;
    // Half precision on the CPU, or CUDA where the definition forbids it, ends here with the model
    // unmoved. Callers learn the real placement from device_ and modelType_, not from what they
    // asked for.
    if (!toCpu && !toCuda) {
        logDebug("keep model where it is, not set to {}...", deviceName(device));
        return;
    }
    // A half request for a model without a half copy still goes to the GPU, but in float32.
    const bool useHalf = toCuda && type == modelTypeHalf && definition_->hasHalf;

    popCudaContexts(true);
    // Both copies come to the CPU first, so at most one is ever on the GPU.
    floatModule_->to(at::kCPU);
    if (definition_->hasHalf && halfModule_) halfModule_->to(at::kCPU);

    if (toCpu) {
        logDebug("cpu, float");
        active_ = &floatModule_;
        modelType_ = modelTypeOriginal;
        device_ = deviceCpu;
    } else {
        logDebug(useHalf ? "nvidia gpu, fp16" : "nvidia gpu, float");
        // A reference to the member, so the address stored in active_ below outlives this block.
        auto& module = useHalf ? halfModule_ : floatModule_;
        module->to(at::kCUDA);
        active_ = &module;
        modelType_ = useHalf ? modelTypeHalf : modelTypeOriginal;
        device_ = deviceCuda;
        logDebug("type: {}", static_cast<std::int32_t>(modelType_));
    }
}

void QuarnModel::unload() {
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    logDebug("unload {} which is loaded: {}", definition_->name, loaded_);
    floatModule_.reset();
    halfModule_.reset();
    // Makes the next setup load again. device_ and modelType_ keep their old values until setup
    // resets them.
    loaded_ = false;
    logDebug("unloaded {}", definition_->name);
}

// Covers the name and the attributes, not the weights, device or precision. The maps iterate in
// key order, so the order in which attributes were added does not change the hash.
NodeHash QuarnModel::hash() const {
    HashState state;
    hashString(definition_->name, state);
    for (const auto& [name, value] : floatAttributes_) {
        hashBytes(name.data(), name.size(), state);
        std::uint32_t bits = 0;
        // The float's exact bits are hashed, without rounding or formatting: 1.0 gives 0x3f800000,
        // and 0.0 differs from -0.0.
        std::memcpy(&bits, &value, sizeof bits);
        hashLittleEndian32(bits, state);
    }
    for (const auto& [name, value] : stringAttributes_) {
        hashBytes(name.data(), name.size(), state);
        hashBytes(value.data(), value.size(), state);
    }
    return NodeHash::of(state);
}

void QuarnModel::setAttribute(std::string name, c10::IValue value) {
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    try {
        // Both copies receive the value, so a change of precision does not change the attribute.
        // Modules that do not exist are skipped.
        if (floatModule_) floatModule_->setattr(name, value);
        if (definition_->hasHalf && halfModule_) halfModule_->setattr(name, value);
    } catch (const std::exception& e) {
        logWarn("exception in attribute");
        logWarn("{}", loaderErrorText(e));
    }
}

}  // namespace quarn
