/*
 * Checks how HostWorld lays out and guards its memory, how it stores channels in each pixel
 * format, and how Image rounds downsampled sizes. The WorldLayout tests run once for each format
 * in the Depths list, while the others use fixed small images. Every test builds its own worlds,
 * so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/pixels/HostWorld.h"

namespace {

using quarn::host::HostWorld;
using quarn::host::Image;

// The expected pixel size is written out by hand, so a wrong size in the host's own table cannot
// confirm itself.
struct Layout {
    PF_PixelFormat format;
    std::size_t pixelBytes;
    bool gpu;
};

class WorldLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(WorldLayout, RowsArePaddedAndThePaddingIsNoPixel) {
    const Layout layout = GetParam();
    HostWorld world(3, 2, layout.format, 2);
    const PF_EffectWorld& record = *world.record();
    EXPECT_EQ(record.width, 3);
    EXPECT_EQ(record.height, 2);
    // Three pixels and two of padding make 5 a row: 20 bytes in ARGB32, 80 in the float formats.
    EXPECT_EQ(static_cast<std::size_t>(record.rowbytes), 5 * layout.pixelBytes);
    EXPECT_EQ(record.data == nullptr, layout.gpu);  // GPU pixels come from the GPU Device Suite
    for (A_long y = 0; y < 2; ++y)
        for (std::size_t b = 3 * layout.pixelBytes; b < 5 * layout.pixelBytes; ++b)
            EXPECT_EQ(world.pixels()[y * record.rowbytes + b], HostWorld::paddingValue);
    Image image(3, 2);
    // Just 0 and 1 are used, which each depth stores exactly, so the comparison below needs no
    // tolerance. A step of three against four channels sets different channels in neighbouring
    // pixels, so a swap would show.
    for (std::size_t i = 0; i < image.argb.size(); ++i) image.argb[i] = static_cast<float>(i % 3 == 0);
    world.write(image);
    EXPECT_EQ(world.toImage().argb, image.argb);
    EXPECT_TRUE(world.guardsIntact());
}

TEST_P(WorldLayout, WritesOutsideTheRowsBreakTheGuards) {
    const Layout layout = GetParam();
    HostWorld after(3, 2, layout.format, 1);
    // In ARGB32 a row is 16 bytes, so index 31 is still padding and index 32 is the first guard
    // byte.
    after.pixels()[2 * after.rowbytes() - 1] = 0;  // the last byte of the last row's padding
    EXPECT_TRUE(after.guardsIntact());
    after.pixels()[2 * after.rowbytes()] = 0;
    EXPECT_FALSE(after.guardsIntact());
    HostWorld before(3, 2, layout.format, 1);
    // The byte just before the first pixel is the last one of the leading guard.
    before.pixels()[-1] = 0;
    EXPECT_FALSE(before.guardsIntact());
}

// The record is the plug-in's to scribble on; the host reads, clears and serves the world again
// by the layout it made, never past its memory.
TEST_P(WorldLayout, ARecordOverwrittenByThePlugInMovesNoBounds) {
    const Layout layout = GetParam();
    HostWorld world(5, 3, layout.format, 2);
    // The far corner has the largest offset, so a wrong row size would misplace it.
    world.setPixel(4, 2, {1.0f, 0.5f, 0.25f, 0.0f});
    // Compared with a read-back instead of the floats set above, since 0.5 is not exact in 8 bits.
    const Image before = world.toImage();
    PF_EffectWorld& record = *world.record();
    record.width = 5000;
    record.height = 4000;
    record.rowbytes = 1 << 20;
    EXPECT_EQ(world.width(), 5);
    EXPECT_EQ(world.height(), 3);
    EXPECT_EQ(static_cast<std::size_t>(world.rowbytes()), 7 * layout.pixelBytes);
    const Image after = world.toImage();
    EXPECT_EQ(after.width, 5);
    EXPECT_EQ(after.height, 3);
    EXPECT_EQ(after.argb, before.argb);
    // Renewing must both restore the record from the host's own layout and clear the pixel set
    // earlier.
    world.renew();
    EXPECT_EQ(world.record()->width, 5);
    EXPECT_EQ(world.record()->height, 3);
    EXPECT_EQ(static_cast<std::size_t>(world.record()->rowbytes), 7 * layout.pixelBytes);
    EXPECT_EQ(world.pixel(4, 2), (std::array<float, 4>{}));
    EXPECT_TRUE(world.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Depths, WorldLayout,
                         ::testing::Values(Layout{PF_PixelFormat_ARGB32, 4, false}, Layout{PF_PixelFormat_ARGB64, 8, false},
                                           Layout{PF_PixelFormat_ARGB128, 16, false},
                                           Layout{PF_PixelFormat_GPU_BGRA128, 16, true}));

TEST(WorldChannels, EachDepthStoresTheHostsScale) {
    // Channels are given as alpha, red, green, blue, so the 0.5 is green.
    Image white = Image::filled(1, 1, {1.0f, 1.0f, 0.5f, 0.0f});
    {
        auto world = HostWorld::fromImage(white, PF_PixelFormat_ARGB32, 0);
        PF_Pixel8 p;
        std::memcpy(&p, world->pixels(), sizeof p);
        EXPECT_EQ(p.alpha, 255);
        EXPECT_EQ(p.green, 128);  // 127.5 rounds up
        EXPECT_EQ(p.blue, 0);
    }
    {
        auto world = HostWorld::fromImage(white, PF_PixelFormat_ARGB64, 0);
        PF_Pixel16 p;
        std::memcpy(&p, world->pixels(), sizeof p);
        EXPECT_EQ(p.alpha, 0x8000);  // 16-bit worlds hold 0 to 32768
        EXPECT_EQ(p.green, 16384);
    }
    {
        Image bright = Image::filled(1, 1, {1.5f, 0.25f, 0.5f, -0.5f});
        auto world = HostWorld::fromImage(bright, PF_PixelFormat_ARGB128, 0);
        PF_PixelFloat p;
        std::memcpy(&p, world->pixels(), sizeof p);
        EXPECT_EQ(p.alpha, 1.5f);  // float worlds are not clamped
        EXPECT_EQ(p.blue, -0.5f);
    }
    {
        // Four different values, so any two swapped channels would fail.
        Image colour = Image::filled(1, 1, {1.0f, 0.25f, 0.5f, 0.75f});
        auto world = HostWorld::fromImage(colour, PF_PixelFormat_GPU_BGRA128, 0);
        float bgra[4];
        std::memcpy(bgra, world->pixels(), sizeof bgra);
        EXPECT_EQ(bgra[0], 0.75f);
        EXPECT_EQ(bgra[1], 0.5f);
        EXPECT_EQ(bgra[2], 0.25f);
        EXPECT_EQ(bgra[3], 1.0f);
    }
}

// 1921 / 2 is 960.5 and gives 961; 5 / 2 is 2.5 and gives 3.
TEST(ImageScale, DownsampledSizesRoundUp) {
    const Image image(1921, 5);
    const Image half = image.downsampled({1, 2}, {1, 2});
    EXPECT_EQ(half.width, 961);
    EXPECT_EQ(half.height, 3);
}

}  // namespace
