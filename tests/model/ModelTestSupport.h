#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "values/QuarnIValue.h"
#include "model/CacheServer.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"
#include "tensor/QuarnTensor.h"

namespace quarn::testing {

inline constexpr const char* testKey = "0123456789abcdef0123456789abcdef";

// The plug-in folder of the build, where the stand-in model files lie.
std::filesystem::path pluginFolder();

// A fresh folder under the system's temporary folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);
// The bytes scrambled with the key, as the packer writes them.
std::string scrambledWith(std::string bytes, const std::string& key);

// A TorchScript archive of a module defined from TorchScript source, with an int attribute
// `calls` starting at 0 that methods may count in.
std::string archiveFromSource(const std::string& source);

struct ModelTraits {
    std::string name = "test model";
    bool hasHalf = false;
    std::int16_t sizeMultiple = 1;
    bool batchable = true;
    bool cudaAllowed = true;
    bool deprecated = false;
};

// Writes `bytes` scrambled with testKey into folder/<fileName> and returns its definition.
std::shared_ptr<QuarnModel::ModelDefinition> installArchive(const std::filesystem::path& folder,
                                                            const std::string& fileName, const std::string& bytes,
                                                            const ModelTraits& traits);
std::shared_ptr<QuarnModel::ModelDefinition> installModel(const std::filesystem::path& folder,
                                                          const std::string& source, const ModelTraits& traits);

// A definition of a catalogue model whose file lies in the plug-in folder.
std::shared_ptr<QuarnModel::ModelDefinition> standInDefinition(const std::string& name, const std::string& key,
                                                               bool hasHalf, std::int16_t sizeMultiple,
                                                               bool batchable, bool cudaAllowed);

// Runs the model's setup: the text meant for the user when it fails, empty when the model loaded.
std::string userTextOfSetup(QuarnModel& model);

// A model server over its own cache.
struct ServerFixture {
    std::shared_ptr<CacheServer> cache = std::make_shared<CacheServer>();
    std::shared_ptr<ModelServer> server = std::make_shared<ModelServer>(cache);
};

// Uniform values in [0, 1), "bchw", rgb, fp32, on the CPU.
QuarnTensor randomImage(std::int64_t batch, std::int64_t height, std::int64_t width, std::uint64_t seed,
                        std::int64_t channels = 3);
std::vector<QuarnIValue> values(const std::vector<QuarnTensor>& tensors);
at::Tensor tensorOf(const QuarnIValue& value);
NodeHash keyOf(std::int64_t n);

}  // namespace quarn::testing
