#include "effect/ModelCatalogue.h"

#include <memory>

#include "ModelKeys.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"

namespace quarn {

const std::array<CatalogueEntry, catalogueSize>& modelCatalogue() {
    static const std::array<CatalogueEntry, catalogueSize> catalogue{{
        {"bg 128", build::keyBg128, false, 4, true, true, true},
        {"bg 256", build::keyBg256, false, 4, true, true, true},
        {"bg 512", build::keyBg512, false, 4, true, true, true},
        {"rsda", build::keyRsda, true, 4, true, true, true},
        {"encdec", build::keyEncdec, true, 4, true, true, true},
        {"if", build::keyIf, true, 32, true, true, true},
        // The tokenizer works on text: it never leaves the CPU.
        {"cl to", build::keyClTo, true, 1, true, false, false},
        {"cl vtb 32", build::keyClVtb32, true, 1, true, true, true},
        {"laf", build::keyLaf, false, 1, true, true, true},
        {"d i s", build::keyDis, true, 4, true, true, true},
    }};
    return catalogue;
}

void registerCatalogue(ModelServer& server, const std::wstring& folder) {
    for (const CatalogueEntry& entry : modelCatalogue()) {
        const std::string key = entry.key;
        const QuarnModel::ModelDefinitionFromFile definition(folder, key + ".bin", entry.name, true, entry.hasHalf,
                                                             key, entry.sizeMultiple, entry.batchable,
                                                             entry.unreadFlag, entry.cudaAllowed, false);
        server.registerModel(std::make_shared<QuarnModel::ModelDefinitionFromFile>(definition));
    }
}

}  // namespace quarn
