// Every mode through the module over the performance parameters: each combination renders, and
// with the stand-in models the batched multisampled pass gives the frame of the sample-by-sample one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "effect/EffectParamIds.h"

namespace quarn {
namespace {

using namespace e2e;
namespace id = paramid;

// The "Backend & Performance" ids the effect gives.
constexpr A_long samplesId = 9, parallelId = 4, tilesId = 5;

// The two flags bound the loops of the test and keep it from setting a parameter the mode doesn't
// have.
struct ModeCase {
    const char* name;
    int mode;
    bool superresolution;  // the mode has "Use Superresolution"
    bool keying;           // and "Automatic Keying"
};

class PerformanceTable : public ModuleSession {
protected:
    static constexpr A_long width = 96, height = 64;

    // The mode's inputs: two layers where it blends them, a prompt for Text-to-Image.
    void setUpMode(const ModeCase& m) {
        setParam(*h, id::mode, m.mode);
        switch (m.mode) {
            // The layer count and both inputs are set together, and the second layer gets an
            // influence of its own, so the blend has two different pictures to work on.
            case 2:
                setParam(*h, id::numLayers, 2);
                setLayer(id::inputLayer(0), randomLayer(width, height, 1));
                setLayer(id::inputLayer(1), randomLayer(width, height, 2));
                setParam(*h, id::inputLayerInfluence(1), 50);
                break;
            case 3:
                setLayer(id::frameLayer0, randomLayer(width, height, 3));
                setLayer(id::frameLayer1, randomLayer(width, height, 4));
                break;
            // The prompt comes from the name of a mask, its weight from the opacity.
            case 4: h->composition().addMask(u"a red tree", 100.0); break;
            default: break;
        }
    }
    // Parameters are named by id here, but the composition takes them by index, hence the
    // translation.
    void setLayer(A_long param, host::Image image) { h->composition().setLayer(indexOf(*h, param), std::move(image)); }
    // Failures are recorded with the combination in `what` and the run goes on, so one bad
    // combination doesn't hide the others. ASSERT macros can't be used here, since they need a
    // function returning void.
    std::vector<std::uint8_t> frame(const std::string& what) {
        const host::FrameResult result = h->renderFrame(0);
        EXPECT_EQ(result.err, PF_Err_NONE) << what;
        for (const std::string& text : displayedMessages(*h)) ADD_FAILURE() << what << ": " << text;
        // The session lives on through all combinations of a mode; a message left here would be
        // reported again for the next frame.
        h->clearMessages();
        return outputBytes(*h);
    }
};

TEST_F(PerformanceTable, EveryModeRendersEveryCombinationAndParallelChangesNothing) {
    const ModeCase modes[] = {
        {"Generative", 1, true, false},
        {"Neural Transition", 2, true, false},
        {"Frame Interpolation", 3, false, false},
        {"Text-to-Image", 4, true, true},
    };
    for (const ModeCase& m : modes) {
        start(width, height);
        setUpMode(m);
        // A mode without the parameter still goes through the loop once, with 0. Nine pairs of
        // samples and tiles at two frames each make 18 frames per setting: 36 for Generative and
        // Neural Transition, 18 for Frame Interpolation and 72 for Text-to-Image.
        for (int superresolution = 0; superresolution <= (m.superresolution ? 1 : 0); ++superresolution) {
            for (int keying = 0; keying <= (m.keying ? 1 : 0); ++keying) {
                if (m.superresolution) setParam(*h, id::superresolution, superresolution);
                if (m.keying) setParam(*h, id::automaticKeying, keying);
                for (int samples = 1; samples <= 3; ++samples) {
                    for (int tiles = 1; tiles <= 3; ++tiles) {
                        const std::string what = std::string(m.name) + ", superresolution " +
                                                 std::to_string(superresolution) + ", keying " +
                                                 std::to_string(keying) + ", samples " + std::to_string(samples) +
                                                 ", tiles " + std::to_string(tiles);
                        setParam(*h, samplesId, samples);
                        setParam(*h, tilesId, tiles);
                        // Parallel is still on from the previous round, so it must be switched off
                        // again before the reference frame.
                        setParam(*h, parallelId, 0);
                        const std::vector<std::uint8_t> oneByOne = frame(what + ", parallel off");
                        setParam(*h, parallelId, 1);
                        const std::vector<std::uint8_t> batched = frame(what + ", parallel on");
                        // 96 x 64 pixels of 4 bytes are 24576 bytes. Checked first, because two
                        // empty frames would also compare equal.
                        ASSERT_EQ(oneByOne.size(), static_cast<std::size_t>(width) * height * 4) << what;
                        // Compared as a bool, so that a failure prints the largest difference
                        // instead of thousands of bytes.
                        EXPECT_TRUE(batched == oneByOne) << what << ": largest difference "
                                                     << maxDifference(batched, oneByOne);
                    }
                }
            }
        }
        // Each mode gets a fresh session, so no parameter, layer or mask carries over to the next.
        // GoogleTest calls TearDown once more after the test body, when `h` is already empty.
        TearDown();
        h.reset();
    }
}

}  // namespace
}  // namespace quarn
