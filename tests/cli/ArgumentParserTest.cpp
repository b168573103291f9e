/*
 * Checks how the command line becomes options, and how frame ranges, numbered paths and file
 * extensions are read from it. Accepted input is compared field by field. Refused input must throw
 * a CliError whose text contains a given fragment, and where the exit code is checked it must be
 * the one for wrong usage. Nothing is rendered and no file is opened, so the paths in the tests
 * need not exist.
 */
#include <gtest/gtest.h>

#include "host/cli/ArgumentParser.h"
#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/FrameRange.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/ShortText.h"

namespace quarn::cli {
namespace {

// Puts the command in front, so the tests list options only. If the parser returns another kind of
// request, std::get throws and the test fails there.
RenderOptions parseRender(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    return std::get<RenderOptions>(parseArguments(args));
}

TEST(ArgumentParser, ReadsEveryOptionOfRender) {
    // Mixes the two spellings, "--size 640x360" and "--depth=16", and repeats --param and --mask,
    // whose values must be collected in the order given. In "--param=25=50%" the first equals sign
    // ends the option's name and the second splits id 25 from the value "50%".
    const auto o =
        parseRender({"--mode",         "Text-to-Image",    "--param",  "1032=7",
                     "--param=25=50%", "--size",           "640x360",  "--depth=16",
                     "--layer",        "1042=a.png",       "--mask",   "a bubble pattern@40",
                     "--mask",         "me@home",          "--frames", "3-5",
                     "--host",         "premiere",         "--out",    "out/f-###.png",
                     "--plugin",       "/x/V.quarnplugin", "--param",  "Noise Seed=12",
                     "--threads=3",    "--start=1001",     "--quiet",  "--verbose"});
    EXPECT_EQ(o.mode, "Text-to-Image");
    ASSERT_EQ(o.params.size(), 3u);
    EXPECT_EQ(o.params[0].id, 1032);
    EXPECT_EQ(o.params[0].value, "7");
    EXPECT_EQ(o.params[1].id, 25);
    EXPECT_EQ(o.params[1].value, "50%");
    EXPECT_EQ(o.params[2].name, "Noise Seed");  // by name: the plug-in's parameters decide
    EXPECT_EQ(o.params[2].value, "12");
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.start, 1001);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.verbose);
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->width, 640);
    EXPECT_EQ(o.size->height, 360);
    EXPECT_EQ(o.depth, 16);
    ASSERT_EQ(o.layers.size(), 1u);
    EXPECT_EQ(o.layers[0].id, 1042);
    EXPECT_EQ(o.layers[0].file, "a.png");
    // A separate command line, so that the single layer checked above stays the only one there.
    const auto named = parseRender({"--layer", "Noise=n.png", "--layer", "0=zero.png"}).layers;
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].name, "Noise");  // by name, as --param: the plug-in's parameters decide
    EXPECT_EQ(named[0].file, "n.png");
    EXPECT_EQ(named[1].id, 0);  // a number is an id, as with --param
    EXPECT_EQ(named[1].name, "");
    ASSERT_EQ(o.masks.size(), 2u);
    EXPECT_EQ(o.masks[0].name, "a bubble pattern");
    // The number after '@' is cut from the text and becomes the opacity in percent. A mask without
    // one gets 100.
    EXPECT_DOUBLE_EQ(o.masks[0].opacity, 40);
    EXPECT_EQ(o.masks[1].name, "me@home");  // no number after '@': part of the prompt
    EXPECT_DOUBLE_EQ(o.masks[1].opacity, 100);
    ASSERT_TRUE(o.frames);
    EXPECT_EQ(o.frames->unit, FrameSelection::Unit::frames);
    EXPECT_EQ(o.frames->firstFrame, 3);
    EXPECT_EQ(o.frames->lastFrame, 5);
    EXPECT_EQ(o.host, HostKind::premiere);
    EXPECT_EQ(o.out, "out/f-###.png");
    EXPECT_EQ(o.plugin, "/x/V.quarnplugin");
}

TEST(ArgumentParser, EveryOptionTakesItsValueAfterAnEqualsSign) {
    const auto o =
        parseRender({"--mode=2", "--param=1032=7", "--size=64x48", "--depth=32", "--layer=26=a.exr",
                     "--mask=sky@50", "--time=1-2", "--host=premiere", "--out=o-#.tif",
                     "--plugin=p.quarnplugin", "--threads=1", "--start=3"});
    EXPECT_EQ(o.mode, "2");
    EXPECT_EQ(o.params.at(0).id, 1032);
    EXPECT_EQ(o.size->width, 64);
    EXPECT_EQ(o.depth, 32);
    EXPECT_EQ(o.layers.at(0).file, "a.exr");
    EXPECT_DOUBLE_EQ(o.masks.at(0).opacity, 50);
    EXPECT_DOUBLE_EQ(o.frames->lastSecond, 2);
    EXPECT_EQ(o.host, HostKind::premiere);
    EXPECT_EQ(o.out, "o-#.tif");
    EXPECT_EQ(o.plugin, "p.quarnplugin");
    EXPECT_EQ(o.threads, 1);
    EXPECT_EQ(o.start, 3);
    // Parsed on its own because --input and --size refuse each other, and the line above uses
    // --size.
    EXPECT_EQ(parseRender({"--input=clip/a-%04d.png"}).input, "clip/a-%04d.png");
    // The params command gives a different options type, but shares the mode, host and parameter
    // options with render.
    const auto params = std::get<ParamsOptions>(parseArguments(
        {"params", "--mode=Text-to-Image", "--host=premiere", "--param=Noise Type=2"}));
    EXPECT_EQ(params.mode, "Text-to-Image");
    EXPECT_EQ(params.host, HostKind::premiere);
    ASSERT_EQ(params.params.size(), 1u);
    EXPECT_EQ(params.params[0].name, "Noise Type");
    EXPECT_EQ(params.params[0].value, "2");
}

// Options that were not given stay empty instead of holding a default, so later code can tell "not
// given" from a value. Depth, host and output do have defaults.
TEST(ArgumentParser, DefaultsRenderOneFrameInAfterEffects) {
    const auto o = parseRender({});
    EXPECT_FALSE(o.mode);
    EXPECT_FALSE(o.size);
    EXPECT_FALSE(o.input);
    EXPECT_EQ(o.depth, 8);
    EXPECT_EQ(o.host, HostKind::afterEffects);
    EXPECT_FALSE(o.frames) << "frame 0, or the frames the sequences cover";
    EXPECT_EQ(o.out, "velmora.png");
    EXPECT_FALSE(o.start);
    EXPECT_FALSE(o.threads);
    EXPECT_FALSE(o.quiet);
}

// --time fills the second fields of the same selection that --frames fills with frame numbers. The
// unit tells which pair is valid, and fractions are allowed here.
TEST(ArgumentParser, TimeRangesAreSeconds) {
    const auto o = parseRender({"--time", "0.5-2"});
    EXPECT_EQ(o.frames->unit, FrameSelection::Unit::seconds);
    EXPECT_DOUBLE_EQ(o.frames->firstSecond, 0.5);
    EXPECT_DOUBLE_EQ(o.frames->lastSecond, 2.0);
}

// Help is found after other options and even after --version, which comes first in one of the
// lines. Version in turn wins over a command that precedes it.
TEST(ArgumentParser, HelpWinsAnywhere) {
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseArguments({"--help"})));
    EXPECT_TRUE(
        std::holds_alternative<HelpRequest>(parseArguments({"render", "--size", "1x1", "-h"})));
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseArguments({"--version", "--help"})));
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(parseArguments({"--version"})));
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(parseArguments({"render", "--version"})));
}

TEST(ArgumentParser, RefusesWrongCommandLinesWithTheReason) {
    // The reason is a fragment, so a case pins only the part of the message that matters, and
    // "draw" appears twice to check two parts of one message. Some values sit on an edge: "0x10"
    // is a width of 0 and a height of 10, not a hexadecimal number, and 9223372036854775808 is one
    // more than a signed 64-bit number can hold.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "missing command"},
        {{"draw"}, "unknown command \"draw\""},
        {{"render", "--colour", "red"}, "unknown option --colour"},
        {{"render", "extra"}, "unexpected argument \"extra\""},
        {{"render", "--size"}, "--size needs a value"},
        {{"render", "--size", "640"}, "--size takes WIDTHxHEIGHT"},
        {{"render", "--size", "0x10"}, "from 1 to 30000"},
        {{"render", "--size", "40000x10"}, "from 1 to 30000"},
        {{"render", "--size", "10x10", "--input", "a.png"}, "either --size or --input"},
        {{"render", "--depth", "12"}, "--depth takes 8, 16 or 32"},
        {{"render", "--param", "1032"}, "--param takes ID=VALUE, not \"1032\""},
        {{"render", "--param", "1032="}, "--param takes ID=VALUE"},
        {{"render", "--layer", "1042"}, "--layer takes ID=FILE"},
        {{"render", "--mask", "@50"}, "--mask needs a text"},
        {{"render", "--mask", "sky@150"}, "opacity is a percentage from 0 to 100"},
        {{"render", "--frames", "5-3"}, "--frames takes FRAME or FIRST-LAST"},
        {{"render", "--frames", "1.5"}, "--frames takes"},
        {{"render", "--time", "later"}, "--time takes SECONDS"},
        {{"render", "--frames", "1", "--time", "1"}, "either --frames or --time"},
        {{"render", "--host", "nuke"}, "--host takes aftereffects or premiere"},
        {{"render", "--out", "frame.jpg"}, "--out must name a .png file"},
        {{"render", "--mode", ""}, "--mode needs a value"},
        {{"render", "--param", "=3"}, "--param takes ID=VALUE, not \"=3\" (or NAME=VALUE"},
        {{"render", "--layer", "=a.png"}, "--layer takes ID=FILE, not \"=a.png\" (or NAME=FILE)"},
        {{"render", "--verbose=1"}, "--verbose takes no value, not \"--verbose=1\""},
        {{"render", "--quiet=yes"}, "--quiet takes no value"},
        {{"render", "--threads", "0"}, "--threads takes a whole number from 1 to 1024, not \"0\""},
        {{"render", "--threads", "many"}, "--threads takes a whole number"},
        {{"render", "--start", "-1"},
         "--start takes a file number from 0 to 9223372036854775807, not \"-1\""},
        {{"render", "--start", "9223372036854775808"}, "--start takes a file number from 0 to"},
        {{"render", "--frames", "-3"}, "--frames takes FRAME or FIRST-LAST"},
        {{"render", "--frames", "0-99999999999999999999"},
         "--frames: frame 99999999999999999999 is past the largest number 64 bits hold"},
        {{"render", "--out", "f.exr"},
         "f.exr is a float file: it takes a 32-bit render (--depth 32); 8-bit renders are written "
         "as .png"},
        {{"render", "--depth", "16", "--out", "f-#.tif"}, "it takes a 32-bit render"},
        {{"params", "--frames", "1"}, "unknown option --frames of params"},
        {{"params", "extra"}, "unexpected argument \"extra\""},
        {{"draw"}, "the commands are render and params"},
    };
    // An accepted line is reported and the loop goes on, so one run shows every case that fails.
    // Only CliError is caught: any other exception ends the test as a failure.
    for (const auto& c : cases) {
        try {
            parseArguments(c.args);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitUsage);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << ::testing::PrintToString(c.args) << " gave: " << e.what();
        }
    }
}

// The limit counts characters, not bytes: 59 letters and one two-byte letter make 60 characters in
// 61 bytes, and they are kept before the dots.
TEST(ArgumentParser, AValueTypedAtLengthIsQuotedByItsFirstSixtyCharacters) {
    const std::string sixty(60, '7');
    // The sevens fill the limit exactly and the nines follow. The search for sixty sevens and then
    // "..." fails if the cut comes a character too early or too late.
    const std::string pasted = sixty + std::string(100000, '9');
    // Three options that parse their value in different ways, and a stray argument, so the
    // shortening is checked for each of these messages.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "--depth", pasted},
          {"render", "--frames", pasted},
          {"render", "--start", pasted},
          {"render", pasted}}) {
        try {
            parseArguments(args);
            ADD_FAILURE() << "accepted " << args[1];
        } catch (const CliError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(sixty + "..."), std::string::npos) << text.substr(0, 200);
            // The input has 100060 characters, so this bound also catches a message that quotes
            // the value a second time in full.
            EXPECT_LT(text.size(), 200u) << args[1];
        }
    }
    // A character of several bytes is kept whole; a value of 60 characters stays as it is.
    EXPECT_EQ(shortText(std::string(59, 'a') + "\u00e9\u00e9"), std::string(59, 'a') + "\u00e9...");
    EXPECT_EQ(shortText(sixty), sixty);
}

// The parser keeps layers and input apart, so their order on the line survives only as a count.
// With layer 26 before the input and layer 36 after it, the count is 1.
TEST(ArgumentParser, TheInputKeepsItsPlaceAmongTheLayers) {
    EXPECT_EQ(parseRender({"--layer", "26=a.png", "--input", "b.png", "--layer", "36=c.png"})
                  .layersBeforeInput,
              1u);
    EXPECT_EQ(parseRender({"--input", "b.png", "--layer", "26=a.png"}).layersBeforeInput, 0u);
}

TEST(FrameRange, FramesAndTimesPastTheClockAreRefusedByTheirOption) {
    // At one tick a frame the clock ends at 2^31 - 1 ticks, and the last frame must end by then.
    const A_long last = lastFrameOnClock(1);
    // Frame n ends at tick n + 1, and the clock stops at 2147483647, so the last frame that still
    // fits is 2147483646.
    EXPECT_EQ(last, 2147483646);
    // The last frame itself must still be accepted. Together with the first refused case below,
    // one frame later, this fixes the limit from both sides.
    FrameSelection frames{FrameSelection::Unit::frames, 5, last};
    EXPECT_EQ(framesOf(frames, 30, 1).last, last);
    EXPECT_EQ(framesOf(frames, 30, 1).first, 5);
    // 2^62 fits in 64 bits, but its low 32 bits are all zero: cut to 32 bits before the check, it
    // would pass as frame 0. The times test the same for seconds, where 1e300 fits no integer type
    // and has to be compared as a floating-point number before any conversion.
    const struct {
        FrameSelection selection;
        const char* reason;
    } cases[] = {
        {{FrameSelection::Unit::frames, 0, std::int64_t{last} + 1},
         "--frames: frame 2147483647 is past the last frame the composition's clock holds, frame "
         "2147483646"},
        {{FrameSelection::Unit::frames, 0, std::int64_t{1} << 62},
         "--frames: frame 4611686018427387904"},
        {{FrameSelection::Unit::seconds, 0, 0, 0, 1e12}, "--time: 1000000000000 s is past"},
        {{FrameSelection::Unit::seconds, 0, 0, 0, 1e300}, "--time: 1e+300 s is past"},
    };
    for (const auto& c : cases) {
        try {
            framesOf(c.selection, 30, 1);
            ADD_FAILURE() << c.reason;
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitUsage);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(FramePattern, NumbersTheLastRunOfHashesOrAPrintfField) {
    // The number of hashes is the least width: four of them turn 7 into 0007. When there are
    // several runs, only the last is replaced and the earlier one stays as text.
    EXPECT_EQ(framePath("out/frame-####.png", 7), "out/frame-0007.png");
    EXPECT_EQ(framePath("out/#/f-##.png", 123), "out/#/f-123.png");  // wider numbers are not cut
    // A path without a number field comes back unchanged, whatever the frame.
    EXPECT_EQ(framePath("single.png", 4), "single.png");
    EXPECT_EQ(framePath("clip/a-%04d.png", 12), "clip/a-0012.png");
    EXPECT_EQ(framePath("clip/a-%d.png", 12), "clip/a-12.png");
    // A percent sign counts only as the start of a complete field such as %03d. The one in the
    // folder name "100%" is plain text.
    EXPECT_EQ(framePath("100%/a-%03d.png", 5), "100%/a-005.png");
    EXPECT_EQ(framePath("a-%s.png", 5), "a-%s.png");  // no number field
    // File numbers are 64-bit: past what an int holds, they are still the number.
    EXPECT_EQ(framePath("s-####.png", 2500000000), "s-2500000000.png");
    // The largest signed 64-bit number has 19 digits, so the width of 4 adds nothing and no digit
    // may be lost.
    EXPECT_EQ(framePath("s-%04d.png", 9223372036854775807), "s-9223372036854775807.png");
    // The text up to the field that framePath() would replace, so an earlier '#' in a folder name
    // is part of it.
    EXPECT_EQ(textBeforeNumber("clip/a-%04d.png"), "clip/a-");
    EXPECT_EQ(textBeforeNumber("out/#/f-##.png"), "out/#/f-");
    EXPECT_TRUE(hasFrameNumber("a-#.png"));
    EXPECT_TRUE(hasFrameNumber("a-%05d.exr"));
    EXPECT_FALSE(hasFrameNumber("a.png"));
    // A percent sign that is not followed by a number field does not make a numbered path.
    EXPECT_FALSE(hasFrameNumber("50%.png"));
}

// Upper and lower case are the same, and .tif and .tiff give one format. The result is empty when
// there is no known extension.
TEST(ImageFormat, IsTheOutputPathsExtension) {
    EXPECT_EQ(imageFormatOf("A.PNG"), ImageFormat::png);
    EXPECT_EQ(imageFormatOf("out/f-####.exr"), ImageFormat::exr);
    EXPECT_EQ(imageFormatOf("f.tif"), ImageFormat::tiff);
    EXPECT_EQ(imageFormatOf("f.TIFF"), ImageFormat::tiff);
    // Without a dot the whole text is a file name, not an extension.
    EXPECT_FALSE(imageFormatOf("png"));
    EXPECT_FALSE(imageFormatOf("f.jpg"));
    // The dot belongs to the folder, and only the last part of the path may supply the extension.
    EXPECT_FALSE(imageFormatOf("out.exr/frame"));
}

}  // namespace
}  // namespace quarn::cli
