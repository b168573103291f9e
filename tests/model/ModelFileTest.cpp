/*
 * Follows a model file from disk to memory. foldScrambleKey turns the key text into a 64-bit word,
 * applyScramble uses that word on whole 8-byte blocks in either direction, readFileAligned brings
 * a file into a padded buffer, and loadResource combines the three and logs the cause of a
 * failure. The last tests cover a definition that loads its own file and the adapter that reads
 * from a buffer. Many inputs count upwards from 0, so a shifted or lost byte shows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "ModelTestSupport.h"
#include "model/MemoryReadAdapter64.h"
#include "model/ModelBytes.h"
#include "model/ModelDefinition.h"
#include "platform/os/TextEncoding.h"
#include "support/LogCapture.h"
#include "support/NamedPipe.h"

namespace quarn {
namespace {

using testing::LogCapture;
using testing::TempFolder;

std::wstring wide(const std::filesystem::path& p) { return os::wideFromNarrow(p.string()); }

std::string sequenceBytes(std::size_t n) {
    std::string bytes(n, '\0');
    // Byte i holds i modulo 256, so byte 256 is 0 again.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}

// Words computed independently with Python's int.from_bytes(chunk.ljust(8, b"\0"), "little").
TEST(ScrambleKey, FoldsFourLittleEndianChunks) {
    EXPECT_EQ(foldScrambleKey("5c0e9b7a31f6d2480c7e1a9f3b6d5e20"), 0x2fd75b04650459cbULL);
    // 24 characters: the fourth chunk is all zero bytes.
    EXPECT_EQ(foldScrambleKey("abcdefghijklmnopqrstuvwx"), 0x514e4b4845423f3bULL);
    // Characters after the 32nd are ignored.
    EXPECT_EQ(foldScrambleKey("0123456789abcdef0123456789abcdef"), 0x3b37332f2b26d4d0ULL);
    // The expected words are the sum of the four chunks modulo 2^64. "01234567" reads as
    // 0x3736353433323130 and "89abcdef" as 0x6665646362613938, together 0x9d9b999795936a68. Both
    // occur twice, and doubling the sum drops the carry past bit 63, which leaves
    // 0x3b37332f2b26d4d0.
    EXPECT_EQ(foldScrambleKey("0123456789abcdef0123456789abcdefZZZ"), 0x3b37332f2b26d4d0ULL);
}

TEST(ScrambleKey, RefusesKeysShorterThan24) {
    // 23 characters, one short of the shortest key that folds: the fourth chunk may be empty, but
    // the third must be full.
    EXPECT_THROW(foldScrambleKey("abcdefghijklmnopqrstuvw"), std::out_of_range);
    EXPECT_THROW(foldScrambleKey(""), std::out_of_range);
}

TEST(Scramble, MatchesThePackerAndLeavesTheTail) {
    // 19 bytes 0..18 scrambled by the Python packer with the "bg 128" key.
    const std::string expected = "cb5a06680860dd36d3620e701068e53e101112";
    // The buffer is handed over as 64-bit words, so it needs their alignment.
    alignas(8) unsigned char buffer[24] = {};
    for (int i = 0; i < 19; ++i) buffer[i] = static_cast<unsigned char>(i);
    const std::uint64_t word = foldScrambleKey("5c0e9b7a31f6d2480c7e1a9f3b6d5e20");
    // Direction 0 adds the key word to each whole 8-byte word, lowest byte first: 00 + cb gives
    // cb, 01 + 59 gives 5a. 19 bytes hold two whole words, so the last three bytes, 10 11 12 in
    // hex, stay as they were.
    applyScramble(reinterpret_cast<std::uint64_t*>(buffer), 19, word, 0);
    std::string hex;
    for (int i = 0; i < 19; ++i) hex += fmt::format("{:02x}", buffer[i]);
    EXPECT_EQ(hex, expected);
    // Direction 1 takes the word off again and must also leave the tail alone.
    applyScramble(reinterpret_cast<std::uint64_t*>(buffer), 19, word, 1);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(buffer[i], i);
}

TEST(Scramble, RoundTripsEverySize) {
    const std::uint64_t word = foldScrambleKey(testing::testKey);
    // 0, 1 and 7 bytes hold no whole word, 8 is exactly one, 9 is one and a tail byte, and 4099 is
    // 512 words and a tail of 3.
    for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 4099u}) {
        // The extra word makes room for the tail, and gives size 0 a buffer too: 4099 / 8 + 1 =
        // 513 words.
        std::vector<std::uint64_t> words(size / 8 + 1);
        std::string original = sequenceBytes(size);
        std::memcpy(words.data(), original.data(), size);
        applyScramble(words.data(), size, word, 0);
        // Below 8 bytes there is no whole word to scramble, so a difference can be asked for only
        // from 8 on.
        if (size >= 8) {
            EXPECT_NE(std::memcmp(words.data(), original.data(), 8), 0) << size;
        }
        applyScramble(words.data(), size, word, 1);
        EXPECT_EQ(std::memcmp(words.data(), original.data(), size), 0) << size;
    }
}

TEST(Scramble, RefusesOtherDirectionsUntouched) {
    LogCapture log;
    std::uint64_t words[2] = {1, 2};
    try {
        applyScramble(words, 16, 5, 2);
        FAIL() << "direction 2 was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "not implemented");
    }
    // 16 bytes cover both words, so a change to either before the refusal would show here.
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_TRUE(log.has(spdlog::level::debug, "wrong ob direction"));
}

TEST(ReadFileAligned, BufferIsAlignedZeroPaddedAndHoldsTheFile) {
    TempFolder folder;
    // size -> buffer size: (size & ~15) + 16.
    for (const auto& [size, bufferSize] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 16}, {16, 32}, {19, 32}, {31, 32}, {32, 48}}) {
        const auto file = folder.path() / ("f" + std::to_string(size));
        const std::string bytes = sequenceBytes(size);
        testing::writeFile(file, bytes);
        LogCapture log;
        const ModelBytes read = readFileAligned(wide(file));
        // The size and the pointer are asserted, not just expected, because the lines below read
        // through them.
        ASSERT_EQ(read.size, size);
        ASSERT_TRUE(read.data);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read.data.get()) % 64, 0u);
        EXPECT_EQ(std::memcmp(read.data.get(), bytes.data(), size), 0);
        // At least one zero byte follows the content: 31 bytes get a buffer of 16 + 16 = 32 and
        // one zero, while 32 bytes get 32 + 16 = 48 and sixteen zeros.
        for (std::size_t i = size; i < bufferSize; ++i) EXPECT_EQ(read.data.get()[i], 0) << size << " at " << i;
        EXPECT_TRUE(log.has(spdlog::level::trace, fmt::format("buffer size {}", bufferSize)));
    }
}

TEST(LoadResource, Unscrambles19BytesAndKeepsTheTail) {
    TempFolder folder;
    const std::string original = sequenceBytes(19);
    const std::string stored = testing::scrambledWith(original, testing::testKey);
    // Makes sure the stored file keeps its last three bytes, so that the load is really tested on
    // an unscrambled tail.
    ASSERT_EQ(stored.substr(16), original.substr(16));
    testing::writeFile(folder.path() / "m.bin", stored);

    LogCapture log;
    ModelBytes out;
    loadResource(wide(folder.path() / "m.bin"), out, true, testing::testKey);
    ASSERT_EQ(out.size, 19u);
    EXPECT_EQ(std::memcmp(out.data.get(), original.data(), 19), 0);
    for (int i = 19; i < 32; ++i) EXPECT_EQ(out.data.get()[i], 0);
    EXPECT_TRUE(log.has(spdlog::level::debug, "blocks: 2"));
    // 19 bytes are 2 blocks of 8 with 3 left over; "missing bytes" counts that rest.
    EXPECT_TRUE(log.has(spdlog::level::debug, "missing bytes: 3"));
}

TEST(LoadResource, EmptyFileGivesSixteenZeroBytes) {
    TempFolder folder;
    testing::writeFile(folder.path() / "empty.bin", "");
    LogCapture log;
    ModelBytes out;
    loadResource(wide(folder.path() / "empty.bin"), out, true, testing::testKey);
    // Only the size tells that the file was empty: the data pointer is still set, to a buffer of 0
    // + 16 bytes.
    EXPECT_EQ(out.size, 0u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out.data.get()[i], 0);
    EXPECT_TRUE(log.has(spdlog::level::debug, "blocks: 0"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "missing bytes: 0"));
}

TEST(LoadResource, FailuresLogTheirCauseAndThrowPlainExceptions) {
    TempFolder folder;
    testing::writeFile(folder.path() / "m.bin", sequenceBytes(40));
    const std::string missing = (folder.path() / "absent.bin").string();
    {
        LogCapture log;
        ModelBytes out;
        EXPECT_THROW(loadResource(os::wideFromNarrow(missing), out, true, testing::testKey), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, "file not found"));
        EXPECT_TRUE(log.has(spdlog::level::debug, "loading resource" + missing + " failed"));
        EXPECT_TRUE(log.has(spdlog::level::err, "loading resource failed"));
    }
    {
        // A key of 23 characters fails the load, the file itself being fine.
        LogCapture log;
        ModelBytes out;
        EXPECT_THROW(loadResource(wide(folder.path() / "m.bin"), out, true, std::string(23, 'a')), std::exception);
        // Both failures end in the same last line, so the line before it has to tell a bad key
        // from a missing file.
        EXPECT_FALSE(log.has(spdlog::level::err, "file not found"));
        EXPECT_TRUE(log.has(spdlog::level::err, "loading resource failed"));
    }
    {
        ModelBytes out;
        // The same file loads with one character more, so the length of the key alone failed the
        // case above.
        EXPECT_NO_THROW(loadResource(wide(folder.path() / "m.bin"), out, true, std::string(24, 'a')));
    }
}

TEST(LoadResource, WhatIsNoModelFileFailsWithoutWaitingOrAllocating) {
    // A folder opens for reading and seeks to a size near 2^63; a file past 4 GiB is no model;
    // a named pipe's open waits for a writer, and a device reads without end (or nothing). None
    // must pass for an empty or zero-filled model, ask for a buffer, or hold the render.
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder.bin");
    std::filesystem::create_directory_symlink(folder.path() / "folder.bin",
                                              folder.path() / "linked.bin");
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.bin");
    {
        std::ofstream sparse(folder.path() / "huge.bin", std::ios::binary);
    }
    // Resizing makes the file one byte larger than 4 GiB without writing that much data. The cast
    // comes before the shift because 4 << 30 does not fit in an int.
    std::filesystem::resize_file(folder.path() / "huge.bin", (std::uintmax_t{4} << 30) + 1);
    const testing::NamedPipe pipe(folder.path() / "pipe.bin");
    const struct {
        std::filesystem::path file;
        const char* cause;
    } cases[] = {
        {folder.path() / "folder.bin", "not a regular file: a folder"},
        {folder.path() / "linked.bin", "not a regular file: a folder"},
        {folder.path() / "huge.bin", "file too large for a model"},
        {pipe.path(), "not a regular file: a named pipe"},
        {folder.path() / "zero.bin", "not a regular file: a device"},
        {"/dev/null", "not a regular file: a device"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ModelBytes out;
        // The time limit turns a load that waits on the pipe or reads a device without end into a
        // failed check.
        const bool ended = pipe.endsWithin(std::chrono::seconds(10), [&] {
            EXPECT_THROW(loadResource(wide(c.file), out, true, testing::testKey), std::exception);
        });
        EXPECT_TRUE(ended) << c.file;
        EXPECT_TRUE(log.has(spdlog::level::err, c.cause)) << c.file;
        EXPECT_FALSE(log.has(spdlog::level::err, "file not found")) << c.file;
        EXPECT_TRUE(log.has(spdlog::level::err, "loading resource failed")) << c.file;
        // readFileAligned logs the buffer size when it reads a file, so no such line means the
        // file was refused before a buffer was sized.
        EXPECT_EQ(log.countContaining("buffer size"), 0u) << c.file;
        EXPECT_FALSE(out.data) << c.file;
    }
}

TEST(ModelDefinitionFromFile, LoadsFromFolderAndFileName) {
    TempFolder folder;
    const std::string bytes = sequenceBytes(100);
    testing::writeFile(folder.path() / "plain.bin", bytes);
    testing::writeFile(folder.path() / "packed.bin", testing::scrambledWith(bytes, testing::testKey));

    QuarnModel::ModelDefinitionFromFile plain(wide(folder.path()), "plain.bin", "plain", false, false,
                                              testing::testKey, 1, true, true, true, false);
    // A key is set here as well, yet the bytes come back as stored: having a key does not by
    // itself make load() unscramble.
    const ModelBytes unchanged = plain.load();
    ASSERT_EQ(unchanged.size, 100u);
    EXPECT_EQ(std::memcmp(unchanged.data.get(), bytes.data(), 100), 0);

    QuarnModel::ModelDefinitionFromFile packed(wide(folder.path()), "packed.bin", "packed", true, true,
                                               testing::testKey, 4, false, false, true, false);
    QuarnModel::ModelDefinitionFromFile copy = packed;
    EXPECT_EQ(copy.name, "packed");
    EXPECT_EQ(copy.sizeMultiple, 4);
    EXPECT_TRUE(copy.hasHalf);
    EXPECT_FALSE(copy.batchable);
    // Loading through the copy shows that it took over the folder, file name and key too, not just
    // the fields checked above.
    const ModelBytes restored = copy.load();
    EXPECT_EQ(std::memcmp(restored.data.get(), bytes.data(), 100), 0);
}

TEST(MemoryReadAdapter64, ReadsInsideAndClampsPastTheEnd) {
    const std::string bytes = sequenceBytes(10);
    const QuarnModel::MemoryReadAdapter64 adapter(bytes.data(), bytes.size());
    EXPECT_EQ(adapter.size(), 10u);
    char out[16] = {};
    EXPECT_EQ(adapter.read(2, out, 4), 4u);
    EXPECT_EQ(std::memcmp(out, bytes.data() + 2, 4), 0);
    // Only bytes 8 and 9 are left of 10, so a request for 8 gives 2, and out[1] is byte 9.
    EXPECT_EQ(adapter.read(8, out, 8), 2u);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(adapter.read(10, out, 1), 0u);
    // A position far past the end must give 0 as well; an unchecked size - position would wrap to
    // a huge count here.
    EXPECT_EQ(adapter.read(1000, out, 1), 0u);
}

}  // namespace
}  // namespace quarn
