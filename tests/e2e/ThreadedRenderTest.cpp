// Render threads of a host share the module: its model server and result cache. Eight hosts
// rendering at once, each on its own thread, must give the bytes one host gives alone. At a
// frame large enough for its big results to be taken again frame after frame, this shows that
// no frame is handed memory another frame still uses.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"

namespace quarn::e2e {
namespace {

constexpr A_long modeId = 1036, noiseSeedId = 1032, numLayersId = 1040;
constexpr A_long firstLayerId = 26, secondLayerId = 36, secondInfluenceId = 37;
constexpr int threadCount = 8;
constexpr int variantCount = 8;

struct ThreadCase {
    const char* name;
    int mode;
    PF_PixelFormat format;
    A_long width = 96, height = 64;
};

void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

host::HostOptions optionsFor(const ThreadCase& c) {
    host::HostOptions options;
    options.pixelFormat = c.format;
    return options;
}

// The case's mode on a host whose parameters exist; its frames differ by one parameter
// (variant 0 to 7): the noise seed of Generative, the second layer's influence of Neural
// Transition.
void setUpMode(host::Host& h, const ThreadCase& c) {
    setParam(h, modeId, c.mode);
    if (c.mode == 2) {
        setParam(h, numLayersId, 2);
        h.composition().setLayer(indexOf(h, firstLayerId), randomLayer(c.width, c.height, 1));
        h.composition().setLayer(indexOf(h, secondLayerId), randomLayer(c.width, c.height, 2));
    }
}

// A whole session's start: the module's Global Setup and Params Setup and an instance.
std::unique_ptr<host::Host> firstSession(const ThreadCase& c) {
    auto h = loadedHost(c.width, c.height, optionsFor(c));
    EXPECT_EQ(h->beginSession(), PF_Err_NONE);
    setUpMode(*h, c);
    return h;
}

// Another instance of the module `first` set up: a host sends Global Setup and Params Setup
// once per module load, so this one takes the parameters `first` was given and only makes its
// own instance.
std::unique_ptr<host::Host> joiningSession(const host::Host& first, const ThreadCase& c) {
    auto h = loadedHost(c.width, c.height, optionsFor(c));
    const host::ParamStore& declared = first.composition().params();
    host::ParamStore& params = h->composition().params();
    params.reset();
    for (PF_ParamIndex i = 1; i < declared.count(); ++i) params.add(declared.def(i));
    EXPECT_EQ(h->sequenceSetup(), PF_Err_NONE);
    EXPECT_EQ(h->updateParamsUI(), PF_Err_NONE);
    setUpMode(*h, c);
    return h;
}

std::vector<std::uint8_t> renderVariant(host::Host& h, const ThreadCase& c, int variant) {
    if (c.mode == 2) {
        setParam(h, secondInfluenceId, 10.0 * (variant + 1));
    } else {
        setParam(h, noiseSeedId, variant + 1);
    }
    const host::FrameResult frame = h.renderFrame(0);
    if (frame.err != PF_Err_NONE) return {};
    return outputBytes(h);
}

void expectNothingLeft(const host::Host& h) {
    EXPECT_TRUE(h.breaches().empty()) << h.breaches().describe();
    for (const auto& m : h.messages()) ADD_FAILURE() << "message: " << m.text;
}

class ThreadedRender : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadedRender, EightThreadsGiveTheBytesOfOne) {
    const ThreadCase c = GetParam();
    std::vector<std::vector<std::uint8_t>> alone(variantCount);
    {
        auto h = firstSession(c);
        for (int v = 0; v < variantCount; ++v) {
            alone[v] = renderVariant(*h, c, v);
            ASSERT_FALSE(alone[v].empty()) << "variant " << v;
        }
        EXPECT_NE(alone[0], alone[1]);
        EXPECT_EQ(h->endSession(), PF_Err_NONE);
        expectNothingLeft(*h);
    }

    // Commands other than frames are sent one after the other, as a host does; only the frames
    // overlap. Thread t renders every variant starting at variant t, so that the same frame is
    // computed at once by several threads and found in the cache by others.
    std::vector<std::unique_ptr<host::Host>> hosts;
    hosts.push_back(firstSession(c));
    for (int t = 1; t < threadCount; ++t) hosts.push_back(joiningSession(*hosts[0], c));
    std::vector<std::vector<std::vector<std::uint8_t>>> rendered(threadCount,
                                                                 std::vector<std::vector<std::uint8_t>>(variantCount));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < variantCount; ++k) {
                const int v = (t + k) % variantCount;
                rendered[t][v] = renderVariant(*hosts[t], c, v);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t)
        for (int v = 0; v < variantCount; ++v)
            EXPECT_TRUE(rendered[t][v] == alone[v]) << "thread " << t << ", variant " << v;
    for (int t = threadCount - 1; t >= 1; --t) {
        EXPECT_EQ(hosts[t]->sequenceSetdown(), PF_Err_NONE);
        hosts[t]->checkLeaks();
        expectNothingLeft(*hosts[t]);
    }
    EXPECT_EQ(hosts[0]->endSession(), PF_Err_NONE);
    expectNothingLeft(*hosts[0]);
}

INSTANTIATE_TEST_SUITE_P(Modes, ThreadedRender,
                         ::testing::Values(ThreadCase{"Generative8", 1, PF_PixelFormat_ARGB32},
                                           ThreadCase{"Generative32", 1, PF_PixelFormat_ARGB128},
                                           ThreadCase{"NeuralTransition8", 2, PF_PixelFormat_ARGB32},
                                           ThreadCase{"NeuralTransition32", 2, PF_PixelFormat_ARGB128},
                                           // Letterboxed into 16:9, every big result reused.
                                           ThreadCase{"GenerativeReused8", 1, PF_PixelFormat_ARGB32, 640, 360},
                                           ThreadCase{"GenerativeReused32", 1, PF_PixelFormat_ARGB128, 640, 360}),
                         [](const ::testing::TestParamInfo<ThreadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarn::e2e
