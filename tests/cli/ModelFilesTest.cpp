#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ModelKeys.h"
#include "host/cli/ModelFiles.h"

namespace quarn::cli {
namespace {

TEST(ModelFiles, TheNoteNamesWhatIsMissingFromTheModulesFolder) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-cli-modelfiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string module = (folder / "Velmora.quarnplugin").string();
    std::ofstream(module) << "module";
    EXPECT_EQ(missingModelFiles(module),
              "none of the 10 model files (<key>.bin) is in " + folder.string());

    for (const char* key :
         {build::keyBg128, build::keyBg256, build::keyBg512, build::keyRsda, build::keyEncdec,
          build::keyClTo, build::keyClVtb32, build::keyLaf, build::keyDis})
        std::ofstream(folder / (std::string(key) + ".bin")) << "model";
    EXPECT_EQ(missingModelFiles(module),
              "model file missing from " + folder.string() + ": " + build::keyIf + ".bin");

    std::ofstream(folder / (std::string(build::keyIf) + ".bin")) << "model";
    EXPECT_EQ(missingModelFiles(module), "");
    // Another plug-in's model files are not the renderer's to know.
    std::filesystem::remove(folder / (std::string(build::keyIf) + ".bin"));
    EXPECT_EQ(missingModelFiles((folder / "Other.quarnplugin").string()), "");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quarn::cli
