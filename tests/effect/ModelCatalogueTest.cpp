/*
 * Registers the catalogue in a ModelServer and checks it against the table below, first field by
 * field and then by setting up each model from the plug-in folder. Each test builds its own
 * server, so no registration carries over between them. Models are looked up by name, so a name
 * changed in the catalogue must change in the table too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effect/ModelCatalogue.h"
#include "model/CacheServer.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn {
namespace {

struct Expected {
    const char* name;
    const char* key;
    bool hasHalf;
    int sizeMultiple;
    bool unreadFlag;
    bool cudaAllowed;
};

// The published catalogue, in order.
const Expected published[] = {
    {"bg 128", "5c0e9b7a31f6d2480c7e1a9f3b6d5e20", false, 4, true, true},
    {"bg 256", "a4d71c9e06b3f8252e7d4a1c9b0f6e83", false, 4, true, true},
    {"bg 512", "3f9a0c6e1d8b2f74c5a07e3d9b2f1c68", false, 4, true, true},
    {"rsda", "e08b5d2f7a1c3e96f4b0d8a2c7e5193b", true, 4, true, true},
    {"encdec", "91c4e7a3d0f6b2858e1f0c3a7d9b6e24", true, 4, true, true},
    {"if", "6b2e8f0a4c7d1e39a5f2b7c0e4d8193a", true, 32, true, true},
    {"cl to", "c3a9f1e7b5d0284c6e0b9a3f1d7c5e82", true, 1, false, false},
    {"cl vtb 32", "2d7f4b9e1a6c03e5b8f2d0a7c4e9613f", true, 1, true, true},
    {"laf", "f5e1b3c8a0d7c46e2c9f4a1b8d3e07c6", false, 1, true, true},
    {"d i s", "8a0f6d3c9e2b7154d7a3e0f8b6c1a92e", true, 4, true, true},
};

TEST(ModelCatalogue, RegistersTheTenDefinitionsOnce) {
    ModelServer server(std::make_shared<CacheServer>());
    const std::wstring folder = os::wideFromNarrow(VELMORA_PLUGIN_DIR);
    registerCatalogue(server, folder);
    // The folder check in the loop would fail if this call replaced the first definitions.
    registerCatalogue(server, L"/elsewhere");  // a second Sequence Setup changes nothing

    for (const Expected& e : published) {
        SCOPED_TRACE(e.name);
        std::shared_ptr<QuarnModel> model;
        ASSERT_TRUE(server.findModel(e.name, model));
        // A cast to a reference throws std::bad_cast when the definition is of another type, so
        // the test fails here instead of reading wrong fields.
        const auto& definition = dynamic_cast<const QuarnModel::ModelDefinitionFromFile&>(model->definition());
        EXPECT_EQ(definition.key, e.key);
        EXPECT_EQ(definition.fileName, std::string(e.key) + ".bin");
        EXPECT_EQ(definition.folder, folder);
        EXPECT_TRUE(definition.scrambled);
        EXPECT_FALSE(definition.deprecated);
        EXPECT_TRUE(definition.batchable);
        EXPECT_EQ(definition.hasHalf, e.hasHalf);
        EXPECT_EQ(definition.sizeMultiple, e.sizeMultiple);
        EXPECT_EQ(definition.unreadFlag, e.unreadFlag);
        EXPECT_EQ(definition.cudaAllowed, e.cudaAllowed);
    }
    std::shared_ptr<QuarnModel> none;
    // The name follows the pattern of the bg entries but has no row, so the lookup must report
    // false.
    EXPECT_FALSE(server.findModel("bg 1024", none));
}

TEST(ModelCatalogue, EveryModelLoadsFromTheBuiltFiles) {
    ModelServer server(std::make_shared<CacheServer>());
    registerCatalogue(server, os::wideFromNarrow(VELMORA_PLUGIN_DIR));
    for (const Expected& e : published) {
        SCOPED_TRACE(e.name);
        std::shared_ptr<QuarnModel> model;
        ASSERT_TRUE(server.findModel(e.name, model));
        // Needs the model files in VELMORA_PLUGIN_DIR. A failed expectation lets the loop go on to
        // the other models, while a failed lookup above ends the test because there is no model to
        // set up.
        EXPECT_NO_THROW(model->setup());
        EXPECT_TRUE(model->loaded());
    }
}

}  // namespace
}  // namespace quarn
