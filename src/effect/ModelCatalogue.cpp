/*
 * Holds the fixed table of models and registers each entry with a model server. registerCatalogue
 * walks the table, looks up the digest by model name and builds one file definition per row.
 */
#include "effect/ModelCatalogue.h"

#include <memory>
#include <string_view>

#include "ModelDigests.h"
#include "ModelKeys.h"
#include "model/ModelDefinition.h"
#include "model/ModelServer.h"

namespace quarn {

// The static local is built on the first call and shared afterwards, so the returned reference
// stays valid. The array length is fixed by catalogueSize: a missing row would compile and leave
// an entry with null strings, so the two change together.
const std::array<CatalogueEntry, catalogueSize>& modelCatalogue() {
    static const std::array<CatalogueEntry, catalogueSize> catalogue{{
        {generator128Model, build::keyBg128, false, 4, true, true, true},
        {generator256Model, build::keyBg256, false, 4, true, true, true},
        {generator512Model, build::keyBg512, false, 4, true, true, true},
        {superresolutionModel, build::keyRsda, true, 4, true, true, true},
        {encoderDecoderModel, build::keyEncdec, true, 4, true, true, true},
        {interpolationModel, build::keyIf, true, 32, true, true, true},
        // The tokenizer works on text: it never leaves the CPU.
        {tokenizerModel, build::keyClTo, true, 1, true, false, false},
        {textEncoderModel, build::keyClVtb32, true, 1, true, true, true},
        {textImageModel, build::keyLaf, false, 1, true, true, true},
        {keyingModel, build::keyDis, true, 4, true, true, true},
    }};
    return catalogue;
}

// A linear search by exact name; the name must match the catalogue's spelling, spaces included.
std::string modelDigest(std::string_view name) {
    for (const auto& [model, digest] : build::modelDigests)
        if (model == name) return std::string(digest);
    return {};
}

void registerCatalogue(ModelServer& server, const std::wstring& folder) {
    for (const CatalogueEntry& entry : modelCatalogue()) {
        // The key serves twice, as the file's base name and as the key given to the definition, so
        // changing it also changes which file is looked for.
        const std::string key = entry.key;
        const QuarnModel::ModelDefinitionFromFile definition(folder, key + ".bin", entry.name, true, entry.hasHalf,
                                                             key, entry.sizeMultiple, entry.batchable,
                                                             entry.unreadFlag, entry.cudaAllowed, false,
                                                             modelDigest(entry.name));
        server.registerModel(std::make_shared<QuarnModel::ModelDefinitionFromFile>(definition));
    }
}

}  // namespace quarn
