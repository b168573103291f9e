#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quarn {

class ModelServer;

// One model the mode pipelines run, as its definition describes it. The file is key + ".bin" in
// the plug-in folder, scrambled with the key.
struct CatalogueEntry {
    const char* name;
    const char* key;
    bool hasHalf;
    std::int16_t sizeMultiple;
    bool batchable;
    bool unreadFlag;
    bool cudaAllowed;
};

inline constexpr std::size_t catalogueSize = 10;

// The ten models in registration order.
const std::array<CatalogueEntry, catalogueSize>& modelCatalogue();

// Registers every entry with `server`, files looked for in `folder` (no trailing separator).
// Names the server already holds keep their first definition, so repeating this changes nothing.
void registerCatalogue(ModelServer& server, const std::wstring& folder);

}  // namespace quarn
