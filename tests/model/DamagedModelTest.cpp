// Damaged model files end in the user messages of the load and never reach what the loader
// cannot take: the digest check before parsing, the storage check after it, a compile error's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ModelDigests.h"
#include "ModelKeys.h"
#include "ModelTestSupport.h"
#include "model/ModelBytes.h"
#include "model/ModelDigest.h"
#include "model/QuarnModel.h"
#include "platform/os/TextEncoding.h"
#include "support/LogCapture.h"

namespace quarn {
namespace {

using testing::LogCapture;
using testing::TempFolder;
using testing::userTextOfSetup;

// The digest the packer wrote for the stand-in "bg 128" (Python's hashlib).
std::string packedDigest() {
    // Looks the name up in the generated table. A missing name gives an empty string, which a
    // model definition takes as "no digest", so the caller has to rule that out.
    for (const auto& [name, digest] : build::modelDigests)
        if (name == "bg 128") return std::string(digest);
    return {};
}

std::string standInArchive() {
    ModelBytes bytes;
    // The key serves twice: it names the file and it unscrambles the content.
    loadResource(os::wideFromNarrow((testing::pluginFolder() / (std::string(build::keyBg128) + ".bin")).string()),
                 bytes, true, build::keyBg128);
    // The length is passed because the archive is binary and may hold zero bytes; it also leaves
    // out the padding behind the file's content.
    return std::string(bytes.data.get(), bytes.size);
}

std::string damagedArchive(const char* kind) {
    return testing::readFile(std::filesystem::path(DAMAGED_MODELS_DIR) / ("bg_128-" + std::string(kind) + ".pt"));
}

TEST(ModelDigest, Sha256OfKnownTexts) {
    EXPECT_EQ(sha256Hex("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DamagedModel, EachDamageGivesItsMessageAndARetryGivesItAgain) {
    const std::string intact = standInArchive();
    // With an empty digest the "digest set" cases would silently run as unchecked ones.
    ASSERT_FALSE(packedDigest().empty());
    std::string flipped = intact;
    // One bit in the middle changes and the size stays the same.
    flipped[flipped.size() / 2] ^= 0x10;

    // The same damage can end in two ways. With a digest, the mismatch stops the load before
    // parsing: "storage shrunk" gives "Error during model parsing." Without one, the archive gets
    // as far as the storage check and gives "Model file is invalid".
    const struct {
        const char* what;
        std::string archive;
        std::string digest;
        const char* userText;  // empty: the model loads
        const char* errPart;   // in an err line before the user message
    } cases[] = {
        {"intact, digest set", intact, packedDigest(), "", ""},
        {"intact, no digest", intact, "", "", ""},
        {"one byte changed", flipped, packedDigest(), "Error during model parsing.", "digest"},
        {"truncated", intact.substr(0, intact.size() / 2), packedDigest(), "Error during model parsing.", "digest"},
        {"truncated, no digest", intact.substr(0, intact.size() / 2), "", "Error during model parsing.", ""},
        {"storage shrunk, no digest", damagedArchive("shrink"), "", "Model file is invalid",
         "tensor self.classEmbedding reaches beyond its storage"},
        {"storage shrunk", damagedArchive("shrink"), packedDigest(), "Error during model parsing.", "digest"},
        {"storage record cut short, no digest", damagedArchive("short-record"), "", "Model file is invalid",
         "tensor self.classEmbedding reaches beyond its storage"},
        {"compile error, debug records cut, no digest", damagedArchive("compile-error"), "",
         "Error during model parsing.", "the model's code does not compile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        testing::ModelTraits traits;
        traits.name = "bg 128";
        traits.hasHalf = true;
        auto definition = testing::installArchive(folder.path(), "m.bin", c.archive, traits);
        definition->digest = c.digest;
        QuarnModel model(definition);
        // The second setup runs on the same model object, so a failed load must leave nothing
        // behind that changes the next result. A model that did load is unloaded at the end of the
        // pass, so the second pass loads it again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new capture for each attempt keeps the lines of the first from satisfying the
            // checks of the second.
            LogCapture log;
            EXPECT_EQ(userTextOfSetup(model), c.userText) << "attempt " << attempt;
            EXPECT_EQ(model.loaded(), std::string(c.userText).empty());
            // The warning must appear exactly when the digest is empty, so a checked model may not
            // log it either.
            EXPECT_EQ(log.has(spdlog::level::warn, "model bg 128 is unchecked: no digest is set for its key"),
                      c.digest.empty());
            if (*c.userText) {
                EXPECT_TRUE(log.has(spdlog::level::err, c.userText));
            }
            // A case without errPart passes from the start. For the others one err line has to
            // contain errPart, and where that is "digest", the same line must also name the model,
            // "bg 128".
            bool named = !*c.errPart;
            for (const auto& line : log.lines(spdlog::level::err))
                named = named || (line.find(c.errPart) != std::string::npos &&
                                  (std::string(c.errPart) != "digest" || line.find("bg 128") != std::string::npos));
            EXPECT_TRUE(named) << c.errPart;
            if (model.loaded()) model.unload();
        }
    }
}

}  // namespace
}  // namespace quarn
