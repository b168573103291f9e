/*
 * Builds the models and inputs that the tests share. TorchScript source is compiled into an
 * archive in memory, scrambled with the test key and written to a folder, and the returned
 * definition holds the path, key and traits needed to load it again. The folder must therefore
 * outlive the loads, unless a test wants them to fail. The remaining helpers make repeatable
 * images and cache keys and wrap or unwrap tensors.
 */
#include "ModelTestSupport.h"

#include <ATen/ATen.h>
#include <torch/script.h>

#include <ATen/CPUGeneratorImpl.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "common/Exceptions.h"
#include "model/ModelBytes.h"
#include "platform/os/TextEncoding.h"

namespace quarn::testing {

std::filesystem::path pluginFolder() {
    // The environment variable wins over the compiled-in folder. It names the build folder, so
    // "plugin" is appended, while the compiled-in path is used as it is.
    if (const char* buildDir = std::getenv("VELMORA_BUILD_DIR")) return std::filesystem::path(buildDir) / "plugin";
    return VELMORA_PLUGIN_DIR;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at the same time, the counter the folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-model-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a file that could not be opened, because the stream stays in its failed
    // state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string scrambledWith(std::string bytes, const std::string& key) {
    // Whole words through an aligned copy; the tail stays as it is.
    std::vector<std::uint64_t> words(bytes.size() / 8);
    std::memcpy(words.data(), bytes.data(), words.size() * 8);
    // For 21 bytes this covers two words, 16 bytes, and the last 5 are returned unchanged.
    applyScramble(words.data(), words.size() * 8, foldScrambleKey(key), 0);
    std::memcpy(bytes.data(), words.data(), words.size() * 8);
    return bytes;
}

std::string archiveFromSource(const std::string& source) {
    torch::jit::Module module("TestModel");
    // Must come before define, which compiles the source and has to resolve `self.calls`.
    module.register_attribute("calls", c10::IntType::get(), c10::IValue(std::int64_t{0}));
    module.define(source);
    std::ostringstream out;
    module.save(out);
    return out.str();
}

std::shared_ptr<QuarnModel::ModelDefinition> installArchive(const std::filesystem::path& folder,
                                                            const std::string& fileName, const std::string& bytes,
                                                            const ModelTraits& traits) {
    // The key used here must be the one handed to the definition below, or the archive cannot be
    // parsed after loading.
    writeFile(folder / fileName, scrambledWith(bytes, testKey));
    return std::make_shared<QuarnModel::ModelDefinitionFromFile>(
        os::wideFromNarrow(folder.string()), fileName, traits.name, true, traits.hasHalf, testKey, traits.sizeMultiple,
        traits.batchable, true, traits.cudaAllowed, traits.deprecated);
}

std::shared_ptr<QuarnModel::ModelDefinition> installModel(const std::filesystem::path& folder,
                                                          const std::string& source, const ModelTraits& traits) {
    // Numbered file names keep several models in one folder from overwriting each other.
    static std::atomic<int> counter{0};
    return installArchive(folder, "model" + std::to_string(counter++) + ".bin", archiveFromSource(source), traits);
}

std::shared_ptr<QuarnModel::ModelDefinition> standInDefinition(const std::string& name, const std::string& key,
                                                               bool hasHalf, std::int16_t sizeMultiple,
                                                               bool batchable, bool cudaAllowed) {
    // The key serves twice, as the file's base name and as the key of the definition. Nothing is
    // written here, so the file has to exist already when the model is set up.
    return std::make_shared<QuarnModel::ModelDefinitionFromFile>(os::wideFromNarrow(pluginFolder().string()),
                                                                 key + ".bin", name, true, hasHalf, key,
                                                                 sizeMultiple, batchable, true, cudaAllowed, false);
}

std::string userTextOfSetup(QuarnModel& model) {
    try {
        model.setup();
    } catch (const MessageToUserException& e) {
        return e.userText;
    }
    return "";
}

QuarnTensor randomImage(std::int64_t batch, std::int64_t height, std::int64_t width, std::uint64_t seed,
                        std::int64_t channels) {
    // A generator of its own makes the image depend on the seed alone and leaves the global random
    // state untouched.
    auto generator = at::make_generator<at::CPUGeneratorImpl>(seed);
    return QuarnTensor(at::rand({batch, channels, height, width}, generator, at::kFloat), orderBchw, colorRgb);
}

std::vector<QuarnIValue> values(const std::vector<QuarnTensor>& tensors) {
    std::vector<QuarnIValue> list;
    for (const auto& t : tensors) list.emplace_back(t);
    return list;
}

at::Tensor tensorOf(const QuarnIValue& value) { return value.toTensor().tensor; }

NodeHash keyOf(std::int64_t n) {
    NodeHash h;
    // Different numbers give different keys; 1 becomes {1, 8, -1, 42}.
    h.lanes = {n, n * 7 + 1, -n, 42};
    return h;
}

}  // namespace quarn::testing
