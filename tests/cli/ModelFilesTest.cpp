#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ModelKeys.h"
#include "host/cli/ModelFiles.h"

namespace quarn::cli {
namespace {

class ModelFiles : public ::testing::Test {
protected:
    // Clears the folder before filling it, so it can also be called in the middle of a test to
    // start afresh.
    void SetUp() override {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(module_) << "module";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path model(const char* key) const {
        return folder_ / (std::string(key) + ".bin");
    }
    // Compares pointers, not letters: absent has to be one of the build:: constants itself, as
    // another string with the same text would leave nothing out.
    void writeAllBut(const char* absent) const {
        for (const char* key :
             {build::keyBg128, build::keyBg256, build::keyBg512, build::keyRsda, build::keyEncdec,
              build::keyIf, build::keyClTo, build::keyClVtb32, build::keyLaf, build::keyDis})
            if (key != absent) std::ofstream(model(key)) << "model";
    }

    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                          ("velmora-cli-modelfiles-" + std::to_string(::getpid()));
    // Built from folder_, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const std::string module_ = (folder_ / "Velmora.quarnplugin").string();
};

TEST_F(ModelFiles, TheNoteNamesWhatIsMissingFromTheModulesFolder) {
    EXPECT_EQ(modelFilesNote(module_),
              "none of the 10 model files (<key>.bin) is in " + folder_.string());
    // With some files present the note changes form, from a count of all ten to the name of the
    // one missing.
    writeAllBut(build::keyIf);
    EXPECT_EQ(modelFilesNote(module_),
              "model file missing from " + folder_.string() + ": " + build::keyIf + ".bin");
    std::ofstream(model(build::keyIf)) << "model";
    EXPECT_EQ(modelFilesNote(module_), "");
    // Another plug-in's model files are not the renderer's to know.
    std::filesystem::remove(model(build::keyIf));
    // The file for keyIf is absent again, so the empty note can only come from the module path
    // passed in.
    EXPECT_EQ(modelFilesNote((folder_ / "Other.quarnplugin").string()), "");
}

TEST_F(ModelFiles, AModelFileThatIsThereButNoFileToReadIsNamedForWhatItIs) {
    // The target for the folder link lies inside folder_, so it is removed along with the rest.
    const std::filesystem::path elsewhere = folder_ / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string says;
    } cases[] = {
        {"a named pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a named pipe, not a regular file"},
        {"a folder", [](auto& p) { std::filesystem::create_directory(p); },
         "is a folder, not a regular file"},
        {"a link to a folder",
         [&](auto& p) { std::filesystem::create_directory_symlink(elsewhere, p); },
         "is a folder, not a regular file"},
        {"a link to a device", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a device, not a regular file"},
        {"a file past 4 GiB",
         [](auto& p) {
             std::ofstream(p) << "";
             // Extends the empty file to one byte past the limit, 4 * 2^30 + 1 = 4294967297,
             // without writing its contents. The std::uintmax_t keeps the shift from overflowing
             // an int.
             std::filesystem::resize_file(p, (std::uintmax_t{4} << 30) + 1);
         },
         "is 4294967297 bytes, more than the 4 GiB a model file may have"},
    };
    for (const auto& c : cases) {
        // Removes what the case before left under the same name. Links are not followed, so
        // /dev/zero itself is not touched.
        std::filesystem::remove_all(folder_);
        SetUp();
        // SetUp does not make this folder, and without it the folder link would point at nothing.
        std::filesystem::create_directories(elsewhere);
        writeAllBut(build::keyLaf);
        c.make(model(build::keyLaf));
        // Never "missing": the file is there, and the note says what it is instead.
        EXPECT_EQ(modelFilesNote(module_), "model file " + std::string(build::keyLaf) + ".bin in " +
                                               folder_.string() + " " + c.says)
            << c.what;
    }
    // A missing file and a special one are both named.
    std::filesystem::remove(model(build::keyDis));
    // Relies on what the loop leaves behind: the file for keyLaf is still the oversized one of the
    // last case, hence cases[4]. The missing file comes first, then the special one after a
    // semicolon.
    EXPECT_EQ(modelFilesNote(module_), "model file missing from " + folder_.string() + ": " +
                                           build::keyDis + ".bin; model file " + build::keyLaf +
                                           ".bin in " + folder_.string() + " " + cases[4].says);
}

}  // namespace
}  // namespace quarn::cli
