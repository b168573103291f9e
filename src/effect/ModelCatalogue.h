#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn {

class ModelServer;

// The names the pipelines run the models by, one per catalogue entry.
inline constexpr const char* generator128Model = "bg 128";
inline constexpr const char* generator256Model = "bg 256";
inline constexpr const char* generator512Model = "bg 512";
inline constexpr const char* superresolutionModel = "rsda";
inline constexpr const char* encoderDecoderModel = "encdec";
inline constexpr const char* interpolationModel = "if";
inline constexpr const char* tokenizerModel = "cl to";
inline constexpr const char* textEncoderModel = "cl vtb 32";
inline constexpr const char* textImageModel = "laf";
inline constexpr const char* keyingModel = "d i s";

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

// The digest set for the model's file in this build; empty when none is set.
std::string modelDigest(std::string_view name);

// Registers every entry with `server`, files looked for in `folder` (no trailing separator).
// Names the server already holds keep their first definition, so repeating this changes nothing.
void registerCatalogue(ModelServer& server, const std::wstring& folder);

}  // namespace quarn
