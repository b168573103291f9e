#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/session/Host.h"

namespace quarn::e2e {

// The module loaded into a fresh stand-in host; the effect layer shows `width` x `height` of a
// flat colour, so every frame has an input to fall back on.
std::unique_ptr<host::Host> loadedHost(A_long width, A_long height, host::HostOptions options = {});

// The host index of a parameter id; fails the test when the effect did not declare it.
PF_ParamIndex indexOf(const host::Host& h, A_long id);
// Sets a value parameter by id in its own units (popups 1-based, percent sliders 0 to 100,
// angles in degrees, checkboxes 0 or 1).
void setParam(host::Host& h, A_long id, double value);

// The output world's pixels row by row in its own format, without row padding (an 8-bit world:
// width x 4 bytes A, R, G, B).
std::vector<std::uint8_t> outputBytes(const host::Host& h);

// The flat input colour of loadedHost, as A, R, G, B bytes of an 8-bit world.
inline constexpr std::uint8_t inputColor[4] = {255, 51, 102, 153};

// loadedHost's input layer as the bytes of an 8-bit world of that size.
std::vector<std::uint8_t> inputBytes(A_long width, A_long height);

// A layer frame of random 8-bit colours (opaque), so that an 8-bit world holds exactly these values.
host::Image randomLayer(A_long width, A_long height, unsigned seed);

// The largest difference between two byte images of the same size; 255 when sizes differ.
int maxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// The texts the plug-in left for display, oldest first.
std::vector<std::string> displayedMessages(const host::Host& h);

// Every test runs one session of the module and expects the strict host to end it with nothing
// to report.
class ModuleSession : public ::testing::Test {
protected:
    void start(A_long width, A_long height, host::HostOptions options = {});
    void TearDown() override;
    std::unique_ptr<host::Host> h;
};

}  // namespace quarn::e2e
