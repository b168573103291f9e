/*
 * Builds pictures, hosts and sessions for the host layer's tests and compares what comes out. A
 * test calls makeHost first, because beginSession, setAction and lastDisplayed go through the host
 * pointer, which is null until then. Expected pictures run from gradient through quantised, which
 * heldFrame applies to a layer's stored frame, to sameImage. The knobs and the plug-in instance
 * are shared by the whole process, so SetUp resets the knobs and the CUDA flag before each test.
 */
#include "AehostTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "BuildSettings.h"
#include "aehost/EffectMain.h"
#include "aehost/PluginInstance.h"

namespace aehosttest {

namespace {

// File logging of Global Setup goes to a folder of the tests, not the user's.
class LogFolder : public ::testing::Environment {
public:
    void SetUp() override {
        const char* build = std::getenv("VELMORA_BUILD_DIR");
        const auto folder = std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
                            "aehost-test-logs";
        std::filesystem::create_directories(folder);
        // The last argument makes this replace a value already in the environment, so code that
        // reads the variable later gets the test folder.
        setenv("LOCALAPPDATA", folder.c_str(), 1);
    }
};

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const logFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

// The static counter lives as long as the process: the first call gives 120, the next 140, leaving
// 20 ids between hosts.
std::int32_t nextPerfIdBase() {
    static std::int32_t base = 100;
    base += 20;
    return base;
}

}  // namespace

std::string supportMessage() {
    return std::string("Plugin encountered a problem. Please follow the instructions on ") + quarn::build::supportUrl +
           " to open a support ticket and send us the logfile.";
}

Image gradient(A_long width, A_long height, int seed) {
    Image image(width, height);
    for (A_long y = 0; y < height; ++y)
        for (A_long x = 0; x < width; ++x) {
            float* p = image.pixel(x, y);
            // The first channel alternates between 1.0 and 0.75 like a chessboard. The others take
            // a remainder of 129, so they run from 0 to 128 and reach 1.0 exactly. With seed 0,
            // pixel (1, 0) is 96, 7, 1 and 3, each over 128.
            p[0] = static_cast<float>((x + y + seed) % 2 == 0 ? 128 : 96) / 128.0f;
            p[1] = static_cast<float>((x * 7 + y + seed) % 129) / 128.0f;
            p[2] = static_cast<float>((x + y * 5 + 3 * seed) % 129) / 128.0f;
            p[3] = static_cast<float>((x * 3 + y * 11 + 7 * seed) % 129) / 128.0f;
        }
    return image;
}

Image quantised(const Image& image, PF_PixelFormat format) {
    const float steps = format == PF_PixelFormat_ARGB32 ? 255.0f : format == PF_PixelFormat_ARGB64 ? 32768.0f : 0.0f;
    // Zero steps stands for the remaining formats, whose values pass through unrounded and
    // unclamped.
    if (steps == 0.0f) return image;
    Image out = image;
    // At 255 steps, 0.75 becomes 191.25, is rounded to 191 and comes back as 191/255.
    for (float& v : out.argb) v = std::round(std::clamp(v, 0.0f, 1.0f) * steps) / steps;
    return out;
}

Image heldFrame(Host& host, PF_ParamIndex index) {
    return quantised(host.composition().layer(index)->frames[0], host.options().pixelFormat);
}

::testing::AssertionResult sameImage(const Image& actual, const Image& expected, float tolerance) {
    // The size is compared first, so the loop below can index both arrays by one count.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    for (std::size_t i = 0; i < actual.argb.size(); ++i)
        if (std::fabs(actual.argb[i] - expected.argb[i]) > tolerance)
            return ::testing::AssertionFailure() << "value " << i << " is " << actual.argb[i] << ", expected "
                                                 << expected.argb[i];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult noBreaches(const Host& host) {
    if (host.breaches().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << host.breaches().describe();
}

void HostLayerTest::SetUp() {
    knobs() = Knobs{};
    quarn::pluginInstance().cudaAvailable = 0;
}

void HostLayerTest::TearDown() { host.reset(); }

Host& HostLayerTest::makeHost(HostApp app, PF_PixelFormat format, A_long width, A_long height) {
    HostOptions options;
    options.app = app;
    options.pixelFormat = format;
    options.pluginPath = "/plug-ins/velmora/Velmora.quarnplugin";
    // The new host is built before the assignment destroys the previous one, so references
    // returned by earlier calls dangle from here on.
    host = std::make_unique<Host>(EffectMain, options);
    knobs().perfIdBase = nextPerfIdBase();
    host->composition().setLayer(0, gradient(width, height));
    return *host;
}

void HostLayerTest::beginSession() {
    // A failed start ends the test: nothing after it would mean anything.
    if (host->globalSetup() != PF_Err_NONE || host->paramsSetup() != PF_Err_NONE ||
        host->sequenceSetup() != PF_Err_NONE || host->updateParamsUI() != PF_Err_NONE)
        throw std::runtime_error("the session did not start: " + host->breaches().describe());
}

void HostLayerTest::setAction(Action action) { host->composition().params().setPopup(actionIndex, action); }

const quarn::host::HostMessage* HostLayerTest::lastDisplayed() const {
    const auto& messages = host->messages();
    // Searches from the newest message back. The pointer refers into the host's own list, and it
    // is null when no message was displayed.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (it->displayed) return &*it;
    return nullptr;
}

}  // namespace aehosttest
