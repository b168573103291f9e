/*
 * Runs small scripted modules through the model server and judges caching, retrying and reloading
 * by the answers they give. A test installs a module under a name, runs it with a key, and
 * compares the first output value with the input: the difference tells how often the module has
 * been called. Log messages and direct looks into the shared cache confirm which path the server
 * took. The server and its cache are new for each test, so keys can be reused between tests.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "common/Exceptions.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using testing::keyOf;
using testing::LogCapture;
using testing::ModelTraits;
using testing::TempFolder;

// Each call returns x + the number of calls so far, so a cached answer shows as an old count.
constexpr const char* countingSource =
    "def forward(self, x):\n"
    "    self.calls = self.calls + 1\n"
    "    return x + float(self.calls)\n";
// Fails on its first call only; the message carries a path, which the log must not show.
constexpr const char* failsOnceSource =
    "def forward(self, x):\n"
    "    self.calls = self.calls + 1\n"
    "    assert self.calls != 1, 'out of memory in /home/user/secret/alloc.cpp'\n"
    "    return x + 1.0\n";
// The number of elements is never negative, so the assertion fails on every call, a retry
// included.
constexpr const char* alwaysFailsSource =
    "def forward(self, x):\n"
    "    assert x.numel() < 0, 'always'\n"
    "    return x\n";

constexpr const char* runFailedText =
    "Running of the ai model failed. This is probably due to insufficient amount of RAM or VRAM.";

class ModelServerRun : public ::testing::Test {
protected:
    // Registers the module under the given name. The archive gets a file name of its own, so
    // installing twice under one name leaves both files in place.
    void install(const std::string& name, const std::string& source) {
        ModelTraits traits;
        traits.name = name;
        fixture_.server->registerModel(testing::installModel(folder_.path(), source, traits));
    }
    // The key alone identifies the answer in the cache. With `store` false the result is not kept,
    // so the same key runs the module again.
    std::vector<QuarnIValue> run(const std::string& name, const NodeHash& key, bool store = true,
                                 InferenceOptions options = InferenceOptions{}) {
        std::vector<QuarnIValue> result;
        fixture_.server->run(result, name, testing::values({input_}), RunFlags{}, options, key, "forward", store);
        return result;
    }
    // Subtracting the random input leaves what the module added. The rounding removes float error:
    // for an input of 0.3 and a count of 1 the difference may be slightly off 1, and the tests
    // compare exactly.
    float firstValueOf(const std::vector<QuarnIValue>& outputs) const {
        return std::round((testing::tensorOf(outputs.at(0)) - input_.tensor).flatten()[0].item<float>());
    }
    // The pointer starts out null, so it is set afterwards only if find filled it.
    bool cached(const NodeHash& key) {
        std::shared_ptr<CacheValue> found;
        fixture_.cache->find(found, key);
        return static_cast<bool>(found);
    }
    // Returns an empty text when the call succeeds. Exceptions of other types pass through and
    // fail the test.
    std::string userTextOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const MessageToUserException& e) {
            return e.userText;
        }
        return "";
    }

    // Declared before the server so that it is destroyed after it: the model files stay on disk as
    // long as the server may load them.
    TempFolder folder_;
    testing::ServerFixture fixture_;
    QuarnTensor input_ = testing::randomImage(1, 4, 4, 1);
};

TEST_F(ModelServerRun, RepeatedRunsComeFromTheCache) {
    install("counter", countingSource);
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1))), 1.0f);
    // Opened after the first run, so the absence of an inference message below speaks for the
    // second run alone.
    LogCapture log;
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1))), 1.0f);
    EXPECT_TRUE(log.has(spdlog::level::info, "found entry in model server"));
    EXPECT_EQ(log.countContaining("inference counter"), 0);
    // Another key is another run.
    EXPECT_EQ(firstValueOf(run("counter", keyOf(2))), 2.0f);
}

TEST_F(ModelServerRun, RunsWithoutStoreAreNotCached) {
    install("counter", countingSource);
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1), false)), 1.0f);
    EXPECT_FALSE(cached(keyOf(1)));
    // The same key gives 2 and not 1, which shows that the module really ran again.
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1), false)), 2.0f);
}

TEST_F(ModelServerRun, MissingFileFailsEveryRunWithoutRetry) {
    install("gone", countingSource);
    std::filesystem::remove_all(folder_.path());
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log;
        EXPECT_EQ(userTextOf([&] { run("gone", keyOf(1)); }),
                  "Model file was not found. This means the installation is probably faulty. Please open support "
                  "ticket.");
        // A file that cannot be loaded is not treated as a failed inference: there is no second
        // try, and the user gets the text about the installation instead of the one about memory.
        EXPECT_FALSE(log.has(spdlog::level::err, "inference failed on first try..."));
        EXPECT_TRUE(log.has(spdlog::level::err, "file not found"));
    }
    EXPECT_FALSE(cached(keyOf(1)));
}

TEST_F(ModelServerRun, RetriesOnceAfterFreeingMemory) {
    install("flaky", failsOnceSource);
    // An unrelated entry that serves as a witness: it disappears only if the server empties the
    // cache before its second try.
    fixture_.cache->insert(CacheValue(std::in_place_index<cacheValueListIndex>, std::vector<QuarnIValue>{}),
                           keyOf(99));
    LogCapture log;
    const auto outputs = run("flaky", keyOf(1));
    // The module adds a fixed 1.0, not its count. The retry can succeed only on the same loaded
    // module, because a reloaded one would start at 0 and fail its first call again.
    EXPECT_EQ(firstValueOf(outputs), 1.0f);
    EXPECT_TRUE(log.has(spdlog::level::err, "inference failed on first try..."));
    EXPECT_EQ(log.countContaining("/home/user/secret"), 0);
    EXPECT_TRUE(cached(keyOf(1)));
    EXPECT_FALSE(cached(keyOf(99)));  // freeing memory emptied the cache
}

TEST_F(ModelServerRun, TwoFailuresTellTheUser) {
    install("broken", alwaysFailsSource);
    LogCapture log;
    EXPECT_EQ(userTextOf([&] { run("broken", keyOf(1)); }), runFailedText);
    EXPECT_TRUE(log.has(spdlog::level::err, "failed on second attempt too..."));
    EXPECT_TRUE(log.has(spdlog::level::err, runFailedText));
    EXPECT_FALSE(cached(keyOf(1)));
}

TEST_F(ModelServerRun, UnknownModeFailsTwiceWithoutCallingAPass) {
    install("counter", countingSource);
    InferenceOptions options;
    // Matches no pass. Called directly, runInMode reports the mode itself; called through run, the
    // same error is handled like a failed inference and ends in the general text.
    options.runMode = 3;
    {
        LogCapture log;
        std::shared_ptr<QuarnModel> model;
        ASSERT_TRUE(fixture_.server->findModel("counter", model));
        EXPECT_THROW(fixture_.server->runInMode(*model, testing::values({input_}), RunFlags{}, options, "forward"),
                     std::exception);
        EXPECT_TRUE(log.has(spdlog::level::debug, "mode not supported"));
        EXPECT_TRUE(log.has(spdlog::level::err, "mode not supported"));
    }
    LogCapture log;
    EXPECT_EQ(userTextOf([&] { run("counter", keyOf(1), true, options); }), runFailedText);
    EXPECT_EQ(log.countContaining("inference counter"), 0);
}

TEST_F(ModelServerRun, RunModesReachTheirPasses) {
    install("counter", countingSource);
    InferenceOptions options;
    options.outputOrder = orderBchw;  // the sliced pass finds the rows by the order
    options.runMode = runModeSliced;
    options.slices = 2;
    LogCapture log;
    run("counter", keyOf(1), true, options);
    // One run with two slices calls the module twice, once per slice.
    EXPECT_EQ(log.countContaining("inference counter"), 2);
    options.runMode = runModeMultisample;
    options.samples = 2;
    options.slices = 1;
    options.maxExtension = 2;  // reflection needs padding smaller than the 4 x 4 input
    // The second key keeps this run from being answered by the result stored for the sliced one.
    run("counter", keyOf(2), true, options);
    EXPECT_TRUE(log.has(spdlog::level::debug, "run multisampling with 2 samples"));
}

TEST_F(ModelServerRun, WrongKindOfCachedValueIsRefused) {
    install("counter", countingSource);
    // The server stores its results as lists, so a single value under the key has the wrong
    // alternative and must be refused, not converted.
    fixture_.cache->insert(CacheValue(std::in_place_index<cacheValueValueIndex>, QuarnIValue(input_)), keyOf(1));
    LogCapture log;
    EXPECT_THROW(run("counter", keyOf(1)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "cache contains invalid entry"));
}

TEST_F(ModelServerRun, UnregisteredNamesAreRefused) {
    LogCapture log;
    EXPECT_THROW(run("nobody", keyOf(1)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "model nobody not found"));
    NodeHash h;
    EXPECT_THROW(fixture_.server->modelHash(h, "nobody"), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "model not found for hash"));
}

TEST_F(ModelServerRun, RegistrationKeepsTheFirstDefinition) {
    install("twice", countingSource);
    LogCapture log;
    // The second source would fail on every call, so the successful run below proves that the
    // first definition was kept.
    install("twice", alwaysFailsSource);
    EXPECT_TRUE(log.has(spdlog::level::debug, "model twice already present"));
    EXPECT_EQ(firstValueOf(run("twice", keyOf(1))), 1.0f);
    NodeHash h;
    fixture_.server->modelHash(h, "twice");
    HashState expected;
    hashString("twice", expected);
    EXPECT_EQ(h, NodeHash::of(expected));
    EXPECT_EQ(fixture_.server->cacheServer(), fixture_.cache);
}

TEST_F(ModelServerRun, UnloadAllLoadsAgainOnTheNextRun) {
    install("counter", countingSource);
    // Not stored, because otherwise the run after unloading would get this 1 from the cache and
    // pass without loading anything.
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1), false)), 1.0f);
    fixture_.server->unloadAll();
    std::shared_ptr<QuarnModel> model;
    // Unloading drops the module but keeps the registration, so the name is still found.
    ASSERT_TRUE(fixture_.server->findModel("counter", model));
    EXPECT_FALSE(model->loaded());
    // A fresh module counts from the start again.
    EXPECT_EQ(firstValueOf(run("counter", keyOf(1), false)), 1.0f);
}

}  // namespace
}  // namespace quarn
