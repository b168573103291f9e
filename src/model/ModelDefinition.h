#pragma once
#include <cstdint>
#include <string>

#include "model/ModelBytes.h"
#include "model/QuarnModel.h"

namespace quarn {

// What the system knows of a model before it is loaded. Owned only through shared pointers made
// for the concrete type, so the missing virtual destructor is never needed.
class QuarnModel::ModelDefinition {
public:
    ModelDefinition(std::string name, bool scrambled, bool hasHalf, std::string key,
                    std::int16_t sizeMultiple, bool batchable, bool unreadFlag, bool cudaAllowed,
                    bool deprecated, std::string digest = "");
    ModelDefinition(const ModelDefinition&) = default;

    // The file's bytes, unscrambled; throws a std::exception on any failure.
    virtual ModelBytes load() = 0;

    std::string name;
    bool scrambled;
    bool hasHalf;
    std::string key;
    std::int16_t sizeMultiple;  // at least 1
    bool batchable;
    bool unreadFlag;  // stored and copied; nothing reads it
    bool cudaAllowed;
    bool deprecated;
    // SHA-256 of the unscrambled bytes, 64 lower-case hexadecimal characters; empty: the file is
    // parsed unchecked.
    std::string digest;

protected:
    ~ModelDefinition() = default;
};

// A definition whose bytes come from `folder` + separator + `fileName`.
class QuarnModel::ModelDefinitionFromFile : public QuarnModel::ModelDefinition {
public:
    ModelDefinitionFromFile(std::wstring folder, std::string fileName, std::string name,
                            bool scrambled, bool hasHalf, std::string key,
                            std::int16_t sizeMultiple, bool batchable, bool unreadFlag,
                            bool cudaAllowed, bool deprecated, std::string digest = "");
    ModelDefinitionFromFile(const ModelDefinitionFromFile&) = default;
    ~ModelDefinitionFromFile() = default;

    ModelBytes load() override;

    std::wstring folder;  // without a trailing separator
    std::string fileName;  // plain ASCII
};

}  // namespace quarn
