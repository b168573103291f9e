#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "aehost/RenderResult.h"
#include "model/InferenceOptions.h"
#include "tensor/TensorEnums.h"

namespace quarn {

class NodeOp;
struct ClassInput;
struct CommandContext;
struct EffectArgs;

inline constexpr std::int32_t classCount = 1000;

// The class mixture before normalisation: weight k belongs to class number k + 1.
struct ClassWeights {
    std::array<float, classCount> weights{};
    float sum = 0.0f;
};

// Adds each input's influence to its class; a class chosen twice accumulates. Inputs whose class
// number lies outside 1 to 1000 are skipped.
ClassWeights accumulateClassWeights(const ClassInput* inputs, std::int32_t count);

// The 1 x 1000 "bc" class vector: the positive weights, divided by their sum when normalising
// (unless the sum is 0, which would leave no usable number: the vector then stays zeros).
std::shared_ptr<NodeOp> classVectorGraph(const ClassWeights& weights, bool normalize, DeviceType device);

// The user's shaping of the content input: vector·multiplicator + addition.
std::shared_ptr<NodeOp> shapeContentGraph(std::shared_ptr<NodeOp> vector, float multiplicator, float addition);

// "Resolution" 0, 1 and anything else: "bg 128", "bg 256", "bg 512", of that image size.
const char* generatorName(std::int32_t resolution);
std::int32_t generatorSize(std::int32_t resolution);

// The generator's image in [0, 1], optionally through "rsda": every model node takes the flags
// and options as given (the caller sets the pipeline's run options first).
std::shared_ptr<NodeOp> generatedImageGraph(std::shared_ptr<NodeOp> noise, std::shared_ptr<NodeOp> classVector,
                                            float variety, std::int32_t resolution, bool superresolution,
                                            const RunFlags& flags, const InferenceOptions& options);

// The run options the Generative and Text-to-Image generators run with.
void useGeneratorOptions(InferenceOptions& options);

// The "Generative" mode: a square image from the mixed classes and the noise, fitted into the
// output, evaluated with the host's cancel checks. Leaves the generator's run options in the
// frame's RenderArgs.
RenderResult renderGenerative(CommandContext* context, EffectArgs& args);

}  // namespace quarn
