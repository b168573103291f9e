// The row loops that build and read the host's worlds give the bytes the pixel-by-pixel code
// gave (WorldOracle), for every depth, with and without padding, downsampling and a crop, also
// for a world used again (converted again, or refilled from a copy of its fill); on the calling
// thread for small worlds, in bands of rows on several threads (bands of unequal heights) for
// large ones.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "WorldOracle.h"
#include "host/pixels/HostWorld.h"
#include "host/pixels/RowBands.h"
#include "host/state/HostState.h"
#include "support/FloatValues.h"

namespace hosttest {
namespace {

using quarn::host::HostOptions;
using quarn::host::HostState;
using quarn::host::HostWorld;
using quarn::host::Image;

// OpenMP's thread count for the calling thread while in scope (0: left as it is). A run held to
// one thread (OMP_NUM_THREADS=1, as under ThreadSanitizer, which cannot see OpenMP's barriers)
// stays on one.
class OmpThreads {
public:
    explicit OmpThreads(int threads) : before_(omp_get_max_threads()) {
        if (threads > 0 && before_ > 1) omp_set_num_threads(threads);
    }
    ~OmpThreads() { omp_set_num_threads(before_); }
    OmpThreads(const OmpThreads&) = delete;
    OmpThreads& operator=(const OmpThreads&) = delete;

private:
    int before_;
};

// Large enough that every world of it is written in bands on several threads; odd sizes, so
// that no two thread counts below split it evenly.
constexpr A_long largeWidth = 601;
constexpr A_long largeHeight = 331;
constexpr int bandedThreads[] = {2, 3, 7};
// An 8-bit world (4 bytes a pixel, from 16 of the picture) of the frame at a third of its width
// and two thirds of its height still splits into bands.
static_assert(std::size_t{largeWidth / 3} * (largeHeight * 2 / 3) * 20 > 2 * quarn::host::rowBandBytes);

constexpr PF_PixelFormat everyFormat[] = {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64,
                                          PF_PixelFormat_ARGB128, PF_PixelFormat_GPU_BGRA128};

const char* formatName(PF_PixelFormat format) {
    switch (format) {
        case PF_PixelFormat_ARGB32:
            return "8-bit";
        case PF_PixelFormat_ARGB64:
            return "16-bit";
        case PF_PixelFormat_ARGB128:
            return "float";
        default:
            return "GPU";
    }
}

std::vector<unsigned char> memoryOf(const HostWorld& world) {
    const unsigned char* first = world.pixels() - HostWorld::guardBytes;
    const std::size_t size =
        static_cast<std::size_t>(world.rowbytes()) * world.height() + 2 * HostWorld::guardBytes;
    return {first, first + size};
}

::testing::AssertionResult sameBytes(const HostWorld& world, const oracle::WorldBytes& expected) {
    if (world.width() != expected.width || world.height() != expected.height ||
        world.rowbytes() != expected.rowbytes)
        return ::testing::AssertionFailure()
               << world.width() << " x " << world.height() << " rowbytes " << world.rowbytes()
               << ", expected " << expected.width << " x " << expected.height << " rowbytes "
               << expected.rowbytes;
    const std::vector<unsigned char> actual = memoryOf(world);
    if (actual.size() != expected.memory.size())
        return ::testing::AssertionFailure() << "size " << actual.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected.memory[i])
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i])
                                                 << ", expected " << int(expected.memory[i]);
    return ::testing::AssertionSuccess();
}

// NaN is left out: the old cast of NaN had no defined result (it is 0, checked on its own).
std::vector<float> channelValues() {
    std::vector<float> values = testsupport::floatValues({255.0f, 32768.0f});
    while (values.size() % 4) values.push_back(0.5f);
    return values;
}

Image rowOf(const std::vector<float>& values) {
    Image image(static_cast<A_long>(values.size() / 4), 1);
    image.argb.assign(values.begin(), values.end());
    return image;
}

TEST(WorldBytes, EveryChannelValueIsStoredAsBefore) {
    const Image values = rowOf(channelValues());
    for (PF_PixelFormat format : everyFormat) {
        SCOPED_TRACE(formatName(format));
        EXPECT_TRUE(sameBytes(*HostWorld::fromImage(values, format, 0),
                              oracle::fromImage(values, format, 0)));
    }
}

TEST(WorldBytes, NanIsStoredAsZero) {
    const Image nan = Image::filled(1, 1, {NAN, -NAN, 0.5f, NAN});
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64}) {
        const auto world = HostWorld::fromImage(nan, format, 0);
        const auto argb = world->pixel(0, 0);
        EXPECT_EQ(argb[0], 0.0f) << formatName(format);
        EXPECT_EQ(argb[1], 0.0f) << formatName(format);
        EXPECT_EQ(argb[3], 0.0f) << formatName(format);
    }
}

// Every 8-bit and 16-bit channel value (also those above 32768), and float bit patterns
// including NaNs, read back as before.
// Each world is read on one thread and, split into bands of rows, on several.
TEST(WorldBytes, EveryStoredValueIsReadBackAsBefore) {
    for (PF_PixelFormat format : everyFormat) {
        const std::size_t pixelBytes = quarn::host::bytesPerPixel(format);
        const struct {
            A_long width, height, padding;
        } sizes[] = {{static_cast<A_long>(65536 * 2 / pixelBytes) + 1, 3, 2},
                     {largeWidth, largeHeight, 3},
                     {largeWidth, largeHeight, 0},
                     {5, 3, 1}};
        for (const auto& size : sizes)
            for (int threads : {1, 2, 3, 7}) {
                SCOPED_TRACE(::testing::Message() << formatName(format) << ", " << size.width << " x "
                                                  << size.height << ", padding " << size.padding
                                                  << ", " << threads << " threads");
                const OmpThreads team(threads);
                HostWorld world(size.width, size.height, format, size.padding);
                oracle::WorldBytes expected = oracle::newWorld(size.width, size.height, format, size.padding);
                for (A_long y = 0; y < size.height; ++y)
                    for (std::size_t b = 0; b < size.width * pixelBytes; ++b) {
                        // 16-bit channels count up through every value; bytes of floats make
                        // every exponent.
                        const auto byte = static_cast<unsigned char>((b + 97 * y) % 256 ^ (b / 512) % 256);
                        world.pixels()[static_cast<std::size_t>(world.rowbytes()) * y + b] = byte;
                        expected.pixels()[static_cast<std::size_t>(expected.rowbytes) * y + b] = byte;
                    }
                const Image actual = world.toImage();
                const Image old = oracle::toImage(expected, format);
                ASSERT_EQ(actual.width, old.width);
                ASSERT_EQ(actual.height, old.height);
                ASSERT_EQ(actual.argb.size(), old.argb.size());
                EXPECT_EQ(std::memcmp(actual.argb.data(), old.argb.data(), old.argb.size() * sizeof(float)), 0);
                EXPECT_TRUE(world.guardsIntact());
            }
    }
}

// A picture with values on and between the steps of every depth, out of range too.
Image picture(A_long width, A_long height, int seed) {
    Image image(width, height);
    for (std::size_t i = 0; i < image.argb.size(); ++i)
        image.argb[i] =
            static_cast<float>(static_cast<int>((i * 2654435761u + seed * 40503u) % 1400) - 200) /
            1000.0f;
    return image;
}

struct LayerCase {
    PF_PixelFormat format;
    A_long padding;
    PF_RationalScale x, y;
    bool cut;
    PF_LRect region;
    A_long width = 37, height = 23;  // of the layer's frame
    int threads = 0;                 // OpenMP's threads (0: as the process has them)
};

std::ostream& operator<<(std::ostream& os, const LayerCase& c) {
    os << formatName(c.format) << ", " << c.width << " x " << c.height << ", padding " << c.padding
       << ", scale " << c.x.num << "/" << c.x.den << " x " << c.y.num << "/" << c.y.den;
    if (c.cut)
        os << ", region " << c.region.left << " " << c.region.top << " " << c.region.right << " "
           << c.region.bottom;
    if (c.threads) os << ", " << c.threads << " threads";
    return os;
}

// A host over one layer, whose worlds are made as a frame's checkouts make them.
class LayerHost {
public:
    LayerHost(const LayerCase& c, Image frame) : state_(nullptr, options(c)) {
        state_.composition.effectLayer().downsampleX = c.x;
        state_.composition.effectLayer().downsampleY = c.y;
        state_.composition.setLayer(0, std::move(frame));
    }
    static HostOptions options(const LayerCase& c) {
        HostOptions o;
        o.rowPaddingPixels = c.padding;
        return o;
    }
    HostState& state() { return state_; }
    HostWorld* make(const LayerCase& c) {
        return state_.makeLayerWorld(0, 0, c.cut ? &c.region : nullptr, c.format);
    }

private:
    HostState state_;
};

class LayerWorlds : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerWorlds, HoldTheBytesOfTheOldWay) {
    const LayerCase c = GetParam();
    const OmpThreads team(c.threads);
    const Image frame = picture(c.width, c.height, 1);
    LayerHost host(c, frame);
    HostWorld* world = host.make(c);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(sameBytes(*world, oracle::layerWorld(frame, c.x, c.y, c.cut ? &c.region : nullptr,
                                                     c.format, c.padding)));
    EXPECT_EQ(world->record()->origin_x, c.cut ? c.region.left : 0);
    EXPECT_EQ(world->record()->origin_y, c.cut ? c.region.top : 0);
    EXPECT_EQ(world->record()->extent_hint.right, world->width());
    EXPECT_EQ(world->record()->extent_hint.bottom, world->height());
}

// A world released and made again for the next frame is the same memory, written afresh: what
// the plug-in left in it is gone, and a layer that changed shows its new pixels, not the old.
TEST_P(LayerWorlds, AWorldUsedAgainHoldsOnlyTheNewFrame) {
    const LayerCase c = GetParam();
    const OmpThreads team(c.threads);
    LayerHost host(c, picture(c.width, c.height, 1));
    HostWorld* first = host.make(c);
    ASSERT_NE(first, nullptr);
    const std::size_t rows = static_cast<std::size_t>(first->rowbytes()) * first->height();
    std::memset(first->pixels(), 0x5A, rows);  // pixels and padding, as a careless plug-in might
    first->record()->origin_x = 999;
    host.state().releaseWorld(first);

    const Image changed = picture(c.width, c.height, 2);
    host.state().composition.setLayer(0, changed);
    HostWorld* second = host.make(c);
    EXPECT_EQ(second, first);  // the same world served again
    EXPECT_TRUE(sameBytes(
        *second,
        oracle::layerWorld(changed, c.x, c.y, c.cut ? &c.region : nullptr, c.format, c.padding)));
    EXPECT_EQ(second->record()->origin_x, c.cut ? c.region.left : 0);
    EXPECT_TRUE(host.state().breaches.empty()) << host.state().breaches.describe();
}

// Every byte of the rows, pixels and padding, and a field of the record: what a careless plug-in
// might leave in its input world.
void scribble(HostWorld& world) {
    std::memset(world.pixels(), 0x5A, world.rowsSize());
    world.record()->origin_x = 999;
}

// A still layer frame after frame, each frame's world scribbled on by its plug-in: every frame
// holds what a new world of the frame would, the same world served again each time; from the
// third frame on an 8-bit or 16-bit world's rows come from the copy of its fill.
TEST_P(LayerWorlds, AStillLayerIsAsNewInEveryFrame) {
    const LayerCase c = GetParam();
    const OmpThreads team(c.threads);
    const Image frame = picture(c.width, c.height, 1);
    const oracle::WorldBytes expected =
        oracle::layerWorld(frame, c.x, c.y, c.cut ? &c.region : nullptr, c.format, c.padding);
    LayerHost host(c, frame);
    HostWorld* first = nullptr;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(::testing::Message() << "frame " << n);
        HostWorld* world = host.make(c);
        ASSERT_NE(world, nullptr);
        if (!first) first = world;
        EXPECT_EQ(world, first);
        EXPECT_TRUE(sameBytes(*world, expected));
        EXPECT_EQ(world->record()->origin_x, c.cut ? c.region.left : 0);
        const bool copied = n >= 1 && quarn::host::PristineFill::worthACopy(c.format);
        EXPECT_EQ(host.state().worlds.pristineCopies(), copied ? 1u : 0u);
        scribble(*world);
        host.state().releaseWorld(world);
    }
    EXPECT_TRUE(host.state().breaches.empty()) << host.state().breaches.describe();
}

std::vector<LayerCase> layerCases() {
    const PF_RationalScale full{1, 1}, half{1, 2}, third{1, 3}, twoThirds{2, 3};
    const struct {
        bool cut;
        PF_LRect rect;
    } regions[] = {{false, {}},
                   {true, {0, 0, 37, 23}},
                   {true, {3, 2, 17, 9}},
                   {true, {-4, 5, 100, 100}},
                   {true, {5, 5, 5, 9}}};
    std::vector<LayerCase> cases;
    for (PF_PixelFormat format : everyFormat)
        for (A_long padding : {0, 3})
            for (const auto& [x, y] :
                 {std::pair{full, full}, std::pair{half, half}, std::pair{third, twoThirds}})
                for (const auto& region : regions)
                    cases.push_back({format, padding, x, y, region.cut, region.rect});
    // Frames whose worlds are written in bands, each thread count splitting them unevenly; the
    // last region's world is small enough to stay on one thread.
    const struct {
        bool cut;
        PF_LRect rect;
    } largeRegions[] = {{false, {}}, {true, {-4, 5, 590, 1000}}, {true, {13, 7, 400, 331}}, {true, {3, 2, 17, 9}}};
    for (PF_PixelFormat format : everyFormat)
        for (A_long padding : {0, 3})
            for (const auto& [x, y] : {std::pair{full, full}, std::pair{third, twoThirds}})
                for (const auto& region : largeRegions)
                    for (int threads : bandedThreads)
                        cases.push_back({format, padding, x, y, region.cut, region.rect, largeWidth, largeHeight, threads});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, LayerWorlds, ::testing::ValuesIn(layerCases()));

// A plug-in that asks for a layer at ever other times does not make the host keep ever more
// released worlds.
TEST(LayerWorldReuse, FewReleasedWorldsAreKept) {
    HostState state(nullptr, HostOptions{});
    state.composition.setLayer(0, picture(8, 4, 1));
    for (A_long time = 0; time < 20; ++time)
        state.releaseWorld(state.makeLayerWorld(0, time, nullptr, PF_PixelFormat_ARGB32));
    EXPECT_EQ(state.worlds.spares(), quarn::host::WorldPool::spareWorlds);
    EXPECT_EQ(state.worlds.size(), 0u);
}

// What a frame asks of layer 0: at which time, the render scale (both ways) and the region.
struct LayerAsk {
    A_long currentTime = 0;
    A_long time = 0;
    PF_RationalScale scale{1, 2};
    PF_LRect region{1, 1, 9, 6};  // inside the layer at a half and at a third of its size
};

// A host whose layer 0 shows `frames`, asked for worlds as the frames of a render ask for them.
class AskedLayer {
public:
    AskedLayer(PF_PixelFormat format, A_long padding, std::vector<Image> frames)
        : format_(format),
          padding_(padding),
          host_(LayerCase{format, padding, {1, 1}, {1, 1}, false, {}}, frames.front()) {
        show(std::move(frames));
    }
    void show(std::vector<Image> frames) {
        frames_ = frames;
        host_.state().composition.setLayerFrames(0, std::move(frames));
    }
    // Frames asking for the same, each world scribbled on before it goes back.
    void serve(const LayerAsk& ask, int frames) {
        HostState& state = host_.state();
        state.composition.effectLayer().downsampleX = ask.scale;
        state.composition.effectLayer().downsampleY = ask.scale;
        const Image& frame =
            frames_[std::min<std::size_t>(static_cast<std::size_t>(ask.time), frames_.size() - 1)];
        const oracle::WorldBytes expected =
            oracle::layerWorld(frame, ask.scale, ask.scale, &ask.region, format_, padding_);
        for (int n = 0; n < frames; ++n) {
            state.currentTime = ask.currentTime;
            HostWorld* world = state.makeLayerWorld(0, ask.time, &ask.region, format_);
            ASSERT_NE(world, nullptr);
            EXPECT_TRUE(sameBytes(*world, expected)) << "frame " << n;
            scribble(*world);
            state.releaseWorld(world);
        }
    }
    HostState& state() { return host_.state(); }

private:
    PF_PixelFormat format_;
    A_long padding_;
    LayerHost host_;
    std::vector<Image> frames_;
};

// A layer world whose copy of its fill is kept shows whatever else a frame asks for, not the
// copy: then the new content for several frames, and the old one again.
TEST(LayerWorldReuse, OtherContentIsNotServedFromTheCopy) {
    const struct {
        const char* name;
        std::function<void(AskedLayer&, LayerAsk&)> change;
    } changes[] = {
        {"a new picture", [](AskedLayer& layer, LayerAsk&) { layer.show({picture(37, 23, 3)}); }},
        {"another frame of the sequence",
         [](AskedLayer&, LayerAsk& ask) { ask.currentTime = ask.time = 1; }},
        {"another time offset", [](AskedLayer&, LayerAsk& ask) { ask.time = 1; }},
        {"another region of the same size",
         [](AskedLayer&, LayerAsk& ask) { ask.region = {2, 1, 10, 6}; }},
        {"another render scale, the same size",
         [](AskedLayer&, LayerAsk& ask) { ask.scale = {1, 3}; }},
    };
    for (const auto& change : changes)
        for (PF_PixelFormat format : everyFormat)
            for (A_long padding : {0, 3}) {
                SCOPED_TRACE(::testing::Message() << change.name << ", " << formatName(format)
                                                  << ", padding " << padding);
                AskedLayer layer(format, padding, {picture(37, 23, 1), picture(37, 23, 2)});
                const LayerAsk before;
                layer.serve(before, 3);
                LayerAsk after = before;
                change.change(layer, after);
                layer.serve(after, 3);
                layer.serve(before, 3);
                EXPECT_TRUE(layer.state().breaches.empty()) << layer.state().breaches.describe();
            }
}

// A copy is made only for content asked for again, dropped when the layer changes and let go
// with its spare world.
TEST(LayerWorldReuse, CopiesAreKeptOnlyForContentAskedForAgain) {
    HostState state(nullptr, HostOptions{});
    const auto serveFrame = [&](A_long currentTime, A_long time) {
        state.currentTime = currentTime;
        state.releaseWorld(state.makeLayerWorld(0, time, nullptr, PF_PixelFormat_ARGB32));
    };
    std::vector<Image> clip;
    for (int seed = 0; seed < 5; ++seed) clip.push_back(picture(8, 4, seed));
    state.composition.setLayerFrames(0, clip);
    for (A_long time = 0; time < 5; ++time) serveFrame(time, time);
    EXPECT_EQ(state.worlds.pristineCopies(), 0u) << "a sequence";

    state.composition.setLayer(0, picture(8, 4, 1));
    serveFrame(0, 0);
    EXPECT_EQ(state.worlds.pristineCopies(), 0u) << "a still's first frame";
    serveFrame(1, 1);
    serveFrame(2, 2);
    EXPECT_EQ(state.worlds.pristineCopies(), 1u) << "a still's later frames";
    state.composition.setLayer(0, picture(8, 4, 2));
    serveFrame(3, 3);
    EXPECT_EQ(state.worlds.pristineCopies(), 0u) << "a new picture";

    serveFrame(4, 4);
    EXPECT_EQ(state.worlds.pristineCopies(), 1u);
    // As many other time offsets as the pool keeps spares, each asked once, push it out.
    for (A_long offset = 1; offset <= static_cast<A_long>(quarn::host::WorldPool::spareWorlds);
         ++offset)
        serveFrame(4, 4 + offset);
    EXPECT_EQ(state.worlds.pristineCopies(), 0u) << "its spare let go";
}

// A layer world written past its rows is reported, and neither it nor its copy serves again.
TEST(LayerWorldReuse, AnOverrunWorldIsNotServedAgain) {
    HostState state(nullptr, HostOptions{});
    const Image frame = picture(8, 4, 1);
    state.composition.setLayer(0, frame);
    state.command = PF_Cmd_SMART_RENDER;
    for (int n = 0; n < 2; ++n)
        state.releaseWorld(state.makeLayerWorld(0, 0, nullptr, PF_PixelFormat_ARGB32));
    HostWorld* broken = state.makeLayerWorld(0, 0, nullptr, PF_PixelFormat_ARGB32);
    ASSERT_EQ(state.worlds.pristineCopies(), 1u);
    broken->pixels()[broken->rowsSize()] = 0;
    state.releaseWorld(broken);
    EXPECT_EQ(state.breaches.count(quarn::host::BreachKind::worldOverrun), 1u);
    EXPECT_EQ(state.worlds.spares(), 0u);
    EXPECT_EQ(state.worlds.pristineCopies(), 0u);
    HostWorld* next = state.makeLayerWorld(0, 0, nullptr, PF_PixelFormat_ARGB32);
    EXPECT_TRUE(sameBytes(
        *next, oracle::layerWorld(frame, {1, 1}, {1, 1}, nullptr, PF_PixelFormat_ARGB32, 3)));
    state.releaseWorld(next);
    EXPECT_EQ(state.breaches.count(quarn::host::BreachKind::worldOverrun), 1u);
}

// An output world used again is transparent black with its padding pattern, as a new one;
// also one cleared in bands on several threads.
TEST(OutputWorlds, AWorldUsedAgainIsAsNew) {
    const struct {
        A_long width, height;
        int threads;
    } sizes[] = {{11, 7, 0}, {largeWidth, largeHeight, 3}, {largeWidth, largeHeight, 7}};
    for (const auto& size : sizes)
        for (PF_PixelFormat format : everyFormat)
            for (A_long padding : {0, 3}) {
                SCOPED_TRACE(::testing::Message() << formatName(format) << ", " << size.width << " x "
                                                  << size.height << ", padding " << padding);
                const OmpThreads team(size.threads);
                const A_long w = size.width, h = size.height;
                HostOptions options;
                options.rowPaddingPixels = padding;
                HostState state(nullptr, options);
                HostWorld* first = state.makeOutputWorld(w, h, format);
                EXPECT_TRUE(sameBytes(*first, oracle::newWorld(w, h, format, padding)));
                std::memset(first->pixels(), 0x5A,
                            static_cast<std::size_t>(first->rowbytes()) * first->height());
                state.releaseWorld(first);
                HostWorld* second = state.makeOutputWorld(w, h, format);
                EXPECT_EQ(second, first);
                EXPECT_TRUE(sameBytes(*second, oracle::newWorld(w, h, format, padding)));
                // Another size is another world.
                EXPECT_TRUE(sameBytes(*state.makeOutputWorld(w + 1, h, format),
                                      oracle::newWorld(w + 1, h, format, padding)));
            }
}

// A world written past its rows is reported when released and never served again.
TEST(OutputWorlds, AnOverrunWorldIsNotUsedAgain) {
    HostState state(nullptr, HostOptions{});
    HostWorld* first = state.makeOutputWorld(4, 4, PF_PixelFormat_ARGB32);
    first->pixels()[static_cast<std::size_t>(first->rowbytes()) * 4] = 0;
    state.command = PF_Cmd_SMART_RENDER;
    state.releaseWorld(first);
    EXPECT_EQ(state.breaches.count(quarn::host::BreachKind::worldOverrun), 1u);
    HostWorld* second = state.makeOutputWorld(4, 4, PF_PixelFormat_ARGB32);
    EXPECT_TRUE(second->guardsIntact());
    EXPECT_TRUE(sameBytes(*second, oracle::newWorld(4, 4, PF_PixelFormat_ARGB32, 3)));
}

}  // namespace
}  // namespace hosttest
