/*
 * Builds the size details appended to a plug-in's refusal, and only when the refusal is one of the
 * known messages about sizes. The effect layer's size comes from the composition, the other sizes
 * from the command line's files, and the parameter store decides which of those layers are named.
 */
#include "host/cli/LayerSizes.h"
#include "host/cli/PathText.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace quarn::cli {

namespace {

// The plug-in's messages that refuse a frame for its layers' sizes or the effect layer's.
constexpr const char* sizeMessages[] = {
    "All input layers need to have the same size as the effect layer.",
    "The layers \"0\" and \"1\" need to have the same size.",
    "Layer \"0\" needs to be at least as large as the effect layer.",
    "Neural Transition needs an effect layer whose width and height differ by a factor of 8 at "
    "most.",
};

std::string sizeOf(A_long width, A_long height, const std::string& file) {
    return fmt::format("{} x {}{}", width, height, file.empty() ? "" : " (" + pathText(file) + ")");
}

}  // namespace

std::string layerSizes(const std::string& said, const host::Composition& composition,
                       const std::vector<LayerFile>& files, bool premiere) {
    // A substring search, since `said` may hold several messages joined together. The match is
    // exact, so a plug-in message worded differently from the table yields no size text.
    const bool aboutSizes =
        std::any_of(std::begin(sizeMessages), std::end(sizeMessages),
                    [&](const char* message) { return said.find(message) != std::string::npos; });
    if (!aboutSizes) return {};
    const host::EffectLayer& effect = composition.effectLayer();
    const host::ParamStore& params = composition.params();
    // By index, so in the order the plug-in declares them; a layer set twice shows the last.
    std::map<PF_ParamIndex, const LayerFile*> byIndex;
    // The map holds pointers into `files`, which stays unchanged for the whole call.
    for (const LayerFile& file : files) byIndex[file.index] = &file;
    // Index 0 is the effect's own layer. If no file was given for it, its size is shown without a
    // file name.
    const auto input = byIndex.find(0);
    std::string text =
        "the effect layer is " +
        sizeOf(effect.width, effect.height, input == byIndex.end() ? "" : input->second->file);
    const char* separator = ";";
    for (const auto& [index, file] : byIndex) {
        // valid() is asked first, so visible() and def() only see indexes the store knows. Index 0
        // was already described above.
        if (index == 0 || !params.valid(index) || !params.visible(index, premiere)) continue;
        const PF_ParamDef& def = params.def(index);
        text += fmt::format("{} {} (\"{}\") is {}", separator, def.uu.id, def.name,
                            sizeOf(file->width, file->height, file->file));
        // The first layer follows a semicolon, the later ones a comma.
        separator = ",";
    }
    return text;
}

}  // namespace quarn::cli
