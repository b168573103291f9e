/*
 * Checks the life cycle of a single model and the small conversions around it. The setup tests
 * write an archive into a temporary folder, wrap its definition in a load counter, and then break
 * or remove the file before setup reads it, so both the text for the user and the number of reads
 * can be checked. The later tests move a loaded model between placements, hash it by name, convert
 * values to LibTorch ones and apply the JIT settings. A log capture is opened just before the
 * calls whose messages matter, so earlier messages do not count.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>
#include <torch/csrc/jit/api/module.h>
#include <torch/csrc/jit/runtime/graph_executor.h>

#include "BuildSettings.h"
#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "common/Exceptions.h"
#include "model/JitConfig.h"
#include "model/QuarnModel.h"
#include "model/ValueConversion.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {

using testing::LogCapture;
using testing::ModelTraits;
using testing::TempFolder;
using testing::userTextOfSetup;

constexpr const char* identitySource = "def forward(self, x):\n    return x\n";

// Counts the loads of the definition it wraps.
class CountingDefinition final : public QuarnModel::ModelDefinition {
public:
    // The base is initialised before the member, so `*inner` is still valid when it is copied and
    // the pointer is moved away afterwards. The copy gives the wrapper the same settings as the
    // wrapped definition.
    explicit CountingDefinition(std::shared_ptr<QuarnModel::ModelDefinition> inner)
        : ModelDefinition(*inner), inner_(std::move(inner)) {}
    ModelBytes load() override {
        // Counted before forwarding, so a load that throws is counted too; the failure tests rely
        // on that.
        ++loads;
        return inner_->load();
    }
    int loads = 0;

private:
    std::shared_ptr<QuarnModel::ModelDefinition> inner_;
};

TEST(QuarnModelSetup, MissingFileTellsTheUserAndRetriesNextTime) {
    TempFolder folder;
    ModelTraits traits;
    auto installed = testing::installModel(folder.path(), identitySource, traits);
    auto definition = std::make_shared<CountingDefinition>(installed);
    // The definition is built while the file exists and loses it only now, so the failure comes
    // from setup and not from the construction.
    std::filesystem::remove_all(folder.path());

    QuarnModel model(definition);
    LogCapture log;
    EXPECT_EQ(userTextOfSetup(model),
              "Model file was not found. This means the installation is probably faulty. Please open support ticket.");
    EXPECT_TRUE(log.has(spdlog::level::err,
                        "Model file was not found. This means the installation is probably faulty. Please open "
                        "support ticket."));
    EXPECT_FALSE(model.loaded());
    // Only the count matters here: the failed first setup must not be remembered, so this call
    // loads again and brings the total to 2.
    userTextOfSetup(model);
    EXPECT_EQ(definition->loads, 2);
}

TEST(QuarnModelSetup, MissingDeprecatedModelSaysSo) {
    TempFolder folder;
    ModelTraits traits;
    // The file is missing as in the test above; this flag alone changes the text the user gets.
    traits.deprecated = true;
    auto definition = testing::installModel(folder.path(), identitySource, traits);
    std::filesystem::remove_all(folder.path());
    QuarnModel model(definition);
    EXPECT_EQ(userTextOfSetup(model),
              std::string("Model is deprecated. In order to use it follow instructions on ") + build::docsUrl);
    EXPECT_FALSE(model.loaded());
}

TEST(QuarnModelSetup, DamagedArchiveOrWrongKeyFailsParsingEveryTime) {
    TempFolder folder;
    const std::string archive = testing::archiveFromSource(identitySource);
    std::string damaged = archive;
    // Overwrites the stretch from a third to half of the archive: of 6000 bytes, those from 2000
    // to 2999. This happens before scrambling, so the file unscrambles correctly and only parsing
    // can notice the damage.
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i) damaged[i] = '\x5a';

    auto cut = testing::installArchive(folder.path(), "damaged.bin", damaged, ModelTraits{});
    // Stored with another key than the definition's.
    testing::writeFile(folder.path() / "otherkey.bin",
                       testing::scrambledWith(archive, "ffffffffffffffffffffffffffffffff"));
    auto wrongKey = std::make_shared<QuarnModel::ModelDefinitionFromFile>(
        os::wideFromNarrow(folder.path().string()), "otherkey.bin", "wrong key", true, false, testing::testKey, 1,
        true, true, true, false);

    // The explicit conversion gives both list elements the same pointer type, without which the
    // braced list has no common type to deduce.
    for (const auto& inner : {cut, std::shared_ptr<QuarnModel::ModelDefinition>(wrongKey)}) {
        auto definition = std::make_shared<CountingDefinition>(inner);
        QuarnModel model(definition);
        LogCapture log;
        EXPECT_EQ(userTextOfSetup(model), "Error during model parsing.");
        EXPECT_EQ(userTextOfSetup(model), "Error during model parsing.");
        EXPECT_EQ(definition->loads, 2);
        EXPECT_FALSE(model.loaded());
        EXPECT_TRUE(log.has(spdlog::level::err, "Error during model parsing."));
    }
}

TEST(QuarnModelSetup, LoadsOnceWithFloatAndHalfCopies) {
    TempFolder folder;
    ModelTraits traits;
    traits.hasHalf = true;
    auto definition = std::make_shared<CountingDefinition>(testing::installModel(folder.path(), identitySource, traits));
    QuarnModel model(definition);
    // The device reads -1 until setup has placed the model.
    EXPECT_EQ(model.device(), -1);
    LogCapture log;
    model.setup();
    // A repeated setup of a loaded model must not read the file again, so the count stays at 1.
    // After unload the same call has to load, which makes it 2.
    model.setup();
    EXPECT_EQ(definition->loads, 1);
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(model.device(), deviceCpu);
    EXPECT_EQ(model.modelType(), modelTypeOriginal);
    EXPECT_TRUE(log.has(spdlog::level::debug, "setup model test model"));

    model.unload();
    EXPECT_FALSE(model.loaded());
    model.setup();
    EXPECT_EQ(definition->loads, 2);
}

TEST(QuarnModelMoveTo, KeepsUnsupportedPlacements) {
    TempFolder folder;
    ModelTraits traits;
    traits.cudaAllowed = false;
    QuarnModel model(testing::installModel(folder.path(), identitySource, traits));
    {
        LogCapture log;
        // Moving before setup is a logged no-op and does not load the model on the way.
        model.moveTo(deviceCuda, modelTypeHalf);
        EXPECT_TRUE(log.has(spdlog::level::debug, "model is not loaded, do nothing..."));
    }
    model.setup();
    // The traits allow neither CUDA nor a half copy. Both requests are logged and leave the model
    // where setup put it, so the same placement is expected after each.
    for (const auto& [device, type] : {std::pair{deviceCuda, modelTypeOriginal}, std::pair{deviceCpu, modelTypeHalf}}) {
        LogCapture log;
        model.moveTo(device, type);
        EXPECT_TRUE(log.has(spdlog::level::debug, "keep model where it is, not set to " + deviceName(device) + "..."));
        EXPECT_EQ(model.device(), deviceCpu);
        EXPECT_EQ(model.modelType(), modelTypeOriginal);
    }
    LogCapture log;
    model.moveTo(deviceCpu, modelTypeOriginal);
    EXPECT_TRUE(log.has(spdlog::level::debug, "model already in right mode"));
    // An unknown device value throws, whereas the known but unsupported placements above are
    // merely logged.
    EXPECT_THROW(model.moveTo(static_cast<DeviceType>(2), modelTypeOriginal), std::exception);
}

TEST(QuarnModel, TypeNamesAndHash) {
    EXPECT_EQ(modelTypeName(modelTypeOriginal), "original");
    EXPECT_EQ(modelTypeName(modelTypeHalf), "half");
    LogCapture log;
    EXPECT_THROW(modelTypeName(2), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "model type not known"));

    TempFolder folder;
    ModelTraits traits;
    traits.name = "bg 128";
    QuarnModel model(testing::installModel(folder.path(), identitySource, traits));
    // The expected state is fed with the name alone, so the hash must not depend on the archive or
    // on other traits.
    HashState expected;
    hashString("bg 128", expected);
    EXPECT_EQ(model.hash(), NodeHash::of(expected));
}

TEST(ValueConversion, TextNumbersAndLists) {
    const c10::IValue text = toIValue(QuarnIValue(std::string("a prompt")));
    ASSERT_TRUE(text.isString());
    EXPECT_EQ(text.toStringRef(), "a prompt");
    EXPECT_TRUE(toIValue(QuarnIValue()).isNone());
    EXPECT_EQ(toIValue(QuarnIValue::fromLibTorch(c10::IValue(std::int64_t{7}))).toInt(), 7);

    const at::Tensor data = at::zeros({2});
    const c10::IValue list = toIValue(QuarnIValue(std::vector<QuarnTensor>{QuarnTensor(data, orderC, colorRaw)}));
    ASSERT_TRUE(list.isTensorList());
    // Equal data pointers show that the list conversion shares the tensor's storage and does not
    // copy it.
    EXPECT_EQ(list.toTensorVector().at(0).data_ptr(), data.data_ptr());

    LogCapture log;
    // A bare unsigned number and an empty list of values are both refused with the same message,
    // hence the count of 2.
    EXPECT_THROW(toIValue(QuarnIValue(std::uint32_t{1})), std::exception);
    EXPECT_THROW(toIValue(QuarnIValue(std::vector<QuarnIValue>{})), std::exception);
    EXPECT_EQ(log.count(spdlog::level::err, "tensor contains no valid content"), 2);

    EXPECT_EQ(deviceTypeOf(c10::Device(c10::kCPU)), deviceCpu);
    EXPECT_EQ(deviceTypeOf(c10::Device(c10::kCUDA, 0)), deviceCuda);
    // A device that is neither CPU nor CUDA is reported as CPU.
    EXPECT_EQ(deviceTypeOf(c10::Device(c10::kMeta)), deviceCpu);
}

TEST(ConfigureJit, SetsTheFusionStrategyAndSwitchesOptimisationOff) {
    // These settings outlive the test, so they are saved before configureJit overwrites them and
    // put back at the end.
    const auto savedStrategy = torch::jit::getFusionStrategy();
    const bool savedOptimize = torch::jit::getGraphExecutorOptimize();
    configureJit();
    const auto strategy = torch::jit::getFusionStrategy();
    ASSERT_EQ(strategy.size(), 2u);
    // The order of the entries is part of the setting: one dynamic specialisation comes first,
    // then one static.
    EXPECT_EQ(strategy[0].first, torch::jit::FusionBehavior::DYNAMIC);
    EXPECT_EQ(strategy[0].second, 1u);
    EXPECT_EQ(strategy[1].first, torch::jit::FusionBehavior::STATIC);
    EXPECT_EQ(strategy[1].second, 1u);
    EXPECT_FALSE(torch::jit::getGraphExecutorOptimize());
    // setFusionStrategy takes a non-const reference, so the const saved value needs a mutable
    // copy.
    auto restore = savedStrategy;
    torch::jit::setFusionStrategy(restore);
    torch::jit::setGraphExecutorOptimize(savedOptimize);
}

}  // namespace
}  // namespace quarn
