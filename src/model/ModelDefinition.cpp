#include "model/ModelDefinition.h"

#include "platform/os/PathSeparator.h"

namespace quarn {

QuarnModel::ModelDefinition::ModelDefinition(std::string name, bool scrambled, bool hasHalf,
                                             std::string key, std::int16_t sizeMultiple,
                                             bool batchable, bool unreadFlag, bool cudaAllowed,
                                             bool deprecated, std::string digest)
    : name(std::move(name)),
      scrambled(scrambled),
      hasHalf(hasHalf),
      key(std::move(key)),
      sizeMultiple(sizeMultiple),
      batchable(batchable),
      unreadFlag(unreadFlag),
      cudaAllowed(cudaAllowed),
      deprecated(deprecated),
      digest(std::move(digest)) {}

QuarnModel::ModelDefinitionFromFile::ModelDefinitionFromFile(
    std::wstring folder, std::string fileName, std::string name, bool scrambled, bool hasHalf,
    std::string key, std::int16_t sizeMultiple, bool batchable, bool unreadFlag, bool cudaAllowed,
    bool deprecated, std::string digest)
    : ModelDefinition(std::move(name), scrambled, hasHalf, std::move(key), sizeMultiple, batchable,
                      unreadFlag, cudaAllowed, deprecated, std::move(digest)),
      folder(std::move(folder)),
      fileName(std::move(fileName)) {}

ModelBytes QuarnModel::ModelDefinitionFromFile::load() {
    // The file name is plain ASCII: one wide character per character.
    std::wstring wideName;
    for (const char c : fileName) wideName.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    const std::wstring path = folder + os::pathSeparator + wideName;
    ModelBytes bytes;
    loadResource(path, bytes, scrambled, key);
    return bytes;
}

}  // namespace quarn
