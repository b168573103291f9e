/*
 * Provides what the end-to-end tests share: loading the module into a host with a known input,
 * setting parameters by id, and comparing pictures as packed bytes. ModuleSession ties this to a
 * test's life: start loads the host and opens the session, and TearDown closes it and checks for
 * breaches.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

namespace quarn::e2e {

std::unique_ptr<host::Host> loadedHost(A_long width, A_long height, host::HostOptions options) {
    auto h = host::Host::load(VELMORA_MODULE_FILE, std::move(options));
    h->composition().setLayer(0, host::Image::filled(width, height,
                                                     {inputColor[0] / 255.0f, inputColor[1] / 255.0f,
                                                      inputColor[2] / 255.0f, inputColor[3] / 255.0f}));
    return h;
}

PF_ParamIndex indexOf(const host::Host& h, A_long id) {
    const auto index = h.composition().params().findById(id);
    if (!index) ADD_FAILURE() << "no parameter with id " << id;
    // ADD_FAILURE doesn't stop the test, so the caller goes on with index 0 after the failure is
    // recorded.
    return index.value_or(0);
}

void setParam(host::Host& h, A_long id, double value) { h.composition().params().setNumber(indexOf(h, id), value); }

std::vector<std::uint8_t> outputBytes(const host::Host& h) {
    const host::HostWorld* world = h.outputWorld();
    if (!world) return {};
    // The packed row length, which may be less than the world's rowbytes. An 8-bit world 3 pixels
    // wide gives 12 bytes per row however much padding follows.
    const std::size_t rowBytes = static_cast<std::size_t>(world->width()) * host::bytesPerPixel(world->format());
    std::vector<std::uint8_t> bytes(rowBytes * world->height());
    for (A_long y = 0; y < world->height(); ++y)
        std::memcpy(bytes.data() + y * rowBytes, world->pixels() + static_cast<std::size_t>(y) * world->rowbytes(),
                    rowBytes);
    return bytes;
}

std::vector<std::uint8_t> inputBytes(A_long width, A_long height) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    for (A_long i = 0; i < width * height; ++i) bytes.insert(bytes.end(), std::begin(inputColor), std::end(inputColor));
    return bytes;
}

host::Image randomLayer(A_long width, A_long height, unsigned seed) {
    // A fixed seed repeats the same picture from run to run, so a failing comparison can be
    // reproduced.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    host::Image image(width, height);
    for (std::size_t i = 0; i < image.argb.size(); i += 4) {
        image.argb[i] = 1.0f;
        for (int c = 1; c < 4; ++c) image.argb[i + c] = static_cast<float>(byte(random)) / 255.0f;
    }
    return image;
}

int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Also covers a missing output, which outputBytes returns as an empty list: against a real
    // picture it counts as the largest difference.
    if (a.size() != b.size()) return 255;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

std::vector<std::string> displayedMessages(const host::Host& h) {
    std::vector<std::string> texts;
    for (const auto& m : h.messages())
        if (m.displayed) texts.push_back(m.text);
    return texts;
}

void ModuleSession::start(A_long width, A_long height, host::HostOptions options) {
    h = loadedHost(width, height, std::move(options));
    // A failed ASSERT only leaves this function, and TearDown still runs afterwards.
    ASSERT_EQ(h->beginSession(), PF_Err_NONE);
}

void ModuleSession::TearDown() {
    // No host exists when a test never called start or loading didn't complete.
    if (!h) return;
    // The session ends before the breaches are read, so those recorded while closing are included.
    EXPECT_EQ(h->endSession(), PF_Err_NONE);
    EXPECT_TRUE(h->breaches().empty()) << h->breaches().describe();
}

}  // namespace quarn::e2e
