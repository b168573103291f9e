/*
 * Describes the effect's parameters as one ordered table and translates its entries into host
 * definitions. Small builders each make a ParamSpec of one kind, buildTable appends them in order,
 * and effectParamTable keeps the finished result. fillParamDef then writes one entry into a
 * PF_ParamDef, choosing the union member by the entry's kind. Group starts and ends must stay
 * balanced, because a group holds whatever entries lie between the two.
 */
#include "effect/EffectParams.h"

#include <algorithm>
#include <string>

#include "effect/PopupChoices.h"

namespace quarn {
namespace {

using namespace paramid;

// Every call needs a matching groupEnd later in the table. With flags of 0 the group starts
// expanded.
ParamSpec groupStart(ParamId id, std::string name, PF_ParamFlags flags = 0) {
    ParamSpec param{id, ParamKind::groupStart, std::move(name)};
    param.flags = flags;
    return param;
}

ParamSpec groupEnd(ParamId id) { return ParamSpec{id, ParamKind::groupEnd, ""}; }

ParamSpec layer(ParamId id, std::string name) { return ParamSpec{id, ParamKind::layer, std::move(name)}; }

// The valid range limits what can be entered, the slider range only what dragging covers: "Number
// of Classes" drags from 1 to 10 but accepts 100. For this kind fillParamDef casts all five
// numbers to integers, so fractions would be cut off.
ParamSpec slider(ParamId id, std::string name, double validMin, double validMax, double sliderMin,
                 double sliderMax, double dflt) {
    ParamSpec param{id, ParamKind::slider, std::move(name)};
    param.validMin = validMin;
    param.validMax = validMax;
    param.sliderMin = sliderMin;
    param.sliderMax = sliderMax;
    param.dflt = dflt;
    return param;
}

ParamSpec floatSlider(ParamId id, std::string name, double validMin, double validMax, double sliderMin,
                      double sliderMax, double dflt, bool percent = false) {
    // Only the kind separates the two slider types in the table, so it has to be replaced here;
    // otherwise fillParamDef would fill the integer slider's member.
    ParamSpec param = slider(id, std::move(name), validMin, validMax, sliderMin, sliderMax, dflt);
    param.kind = ParamKind::floatSlider;
    param.percent = percent;
    return param;
}

// The slider maximum of 100 is also the divisor when the value is read as a fraction: a default of
// 25 reaches the pipelines as 0.25.
ParamSpec percentSlider(ParamId id, std::string name, double dflt) {
    return floatSlider(id, std::move(name), 0.0, 100.0, 0.0, 100.0, dflt, true);
}

// The choices are kept as a pointer that is later handed to the host, so the text must outlive the
// table, as string literals do. The default is a popup number counted from one, not an index.
ParamSpec popup(ParamId id, std::string name, const char* choices, int dflt) {
    ParamSpec param{id, ParamKind::popup, std::move(name)};
    param.choices = choices;
    param.dflt = dflt;
    return param;
}

ParamSpec checkbox(ParamId id, std::string name, bool dflt) {
    ParamSpec param{id, ParamKind::checkbox, std::move(name)};
    param.dflt = dflt ? 1.0 : 0.0;
    return param;
}

ParamSpec angle(ParamId id, std::string name) { return ParamSpec{id, ParamKind::angle, std::move(name)}; }

// The name is taken as a pointer because the label keeps it for the host, so it must be a literal
// or live as long. The supervise flag makes the host report a click to the effect.
ParamSpec button(ParamId id, const char* name) {
    ParamSpec param{id, ParamKind::button, name};
    param.label = name;
    param.flags = PF_ParamFlag_SUPERVISE;
    return param;
}

// Adds six entries for one group; index 0 is shown as "Input 1". Only the first group starts
// expanded and with influence 100. The others start at 0, so raising the number of inputs changes
// nothing in the weights until the user sets them.
void appendInputGroup(std::vector<ParamSpec>& table, int i) {
    const bool first = i == 0;
    table.push_back(groupStart(inputGroupStart(i), "Input " + std::to_string(i + 1),
                               first ? 0 : PF_ParamFlag_START_COLLAPSED));
    table.push_back(slider(inputClass(i), "Class", 1, 1000, 1, 1000, first ? 948 : 1));
    table.push_back(percentSlider(inputClassInfluence(i), "Influence", first ? 100 : 0));
    table.push_back(layer(inputLayer(i), "Layer"));
    table.push_back(percentSlider(inputLayerInfluence(i), "Influence", first ? 100 : 0));
    table.push_back(groupEnd(inputGroupEnd(i)));
}

std::vector<ParamSpec> buildTable() {
    std::vector<ParamSpec> t;
    // Only a size hint: the vector would still grow if the number of entries changed. The pushes
    // below make 641 entries, six for each of the 100 input groups and 41 others.
    t.reserve(effectParamCount);
    t.push_back(popup(mode, "Mode", "Generative|Neural Transition|Frame Interpolation|Text-to-Image",
                       popupchoice::modeGenerative));
    t.push_back(groupStart(ingredientsStart, "Ingredients"));
    // The valid maximum of 100 matches the number of input groups in the table and the capacity of
    // the per-frame record. Raising it alone would have no effect on a frame, since the count is
    // clamped when read.
    t.push_back(slider(numClasses, "Number of Classes", 1, 100, 1, 10, 1));
    t.push_back(slider(numLayers, "Number of Input Layers", 1, 100, 1, 10, 2));
    // All groups are in the table whatever the two counts say; the counts only limit how many a
    // frame reads.
    for (int i = 0; i < inputGroupCount; ++i) appendInputGroup(t, i);
    t.push_back(layer(frameLayer0, "0"));
    t.push_back(layer(frameLayer1, "1"));
    t.push_back(checkbox(normalize, "Normalize", true));
    t.push_back(groupEnd(ingredientsEnd));

    t.push_back(groupStart(noiseStart, "Noise"));
    t.push_back(popup(noiseType, "Noise Type", "Generated|Custom Layer", popupchoice::noiseGenerated));
    t.push_back(angle(noiseOffset, "Noise Offset"));
    t.push_back(slider(noiseSeed, "Noise Seed", 1, 10000, 1, 100, 1));
    t.push_back(layer(noiseLayer, "Noise"));
    t.push_back(percentSlider(latentDetailNoise, "Latent Detail Noise", 25));
    t.push_back(groupEnd(noiseEnd));

    t.push_back(groupStart(parametersStart, "Parameters"));
    t.push_back(popup(resolution, "Resolution", "Low|Medium|High", popupchoice::resolutionLow));
    // The Generative controls, then their Text-to-Image copies under the same names.
    const ParamId varietyIds[] = {variety, textVariety};
    const ParamId contentMulIds[] = {contentMultiplicator, textContentMultiplicator};
    const ParamId contentAddIds[] = {contentAddition, textContentAddition};
    const ParamId noiseMulIds[] = {noiseMultiplicator, textNoiseMultiplicator};
    const ParamId noiseAddIds[] = {noiseAddition, textNoiseAddition};
    // Copy 0 takes the Generative ids and copy 1 the Text-to-Image ids, so all five arrays must
    // keep that order. A swapped pair would attach stored values to the other mode's control.
    for (int copy = 0; copy < 2; ++copy) {
        t.push_back(percentSlider(varietyIds[copy], "Variety", 100));
        // These four are not percentages: they are read without dividing by the slider maximum, so
        // 1 means a factor of 1.
        t.push_back(floatSlider(contentMulIds[copy], "Content Multiplicator", -5, 5, -2, 2, 1));
        t.push_back(floatSlider(contentAddIds[copy], "Content Addition", -2, 2, -1, 1, 0));
        t.push_back(floatSlider(noiseMulIds[copy], "Noise Multiplicator", -10, 10, -1, 1, 0));
        t.push_back(floatSlider(noiseAddIds[copy], "Noise Addition", -10, 10, -1, 1, 0));
    }
    t.push_back(floatSlider(timestep, "Timestep Interpolation", 0, 1, 0, 1, 0.5));
    // This popup and the one in "Display" share a name, and only their ids tell them apart.
    t.push_back(popup(blockyInterpolation, "Interpolation", "Smooth|Blocky", popupchoice::blendBlocky));
    t.push_back(groupEnd(parametersEnd));

    t.push_back(groupStart(displayStart, "Display"));
    t.push_back(popup(scaling, "Scaling", "Inside|Outside|Fit", popupchoice::scalingInside));
    t.push_back(popup(interpolation, "Interpolation", "Nearest|Bilinear|Bicubic", popupchoice::interpolationBilinear));
    t.push_back(checkbox(superresolution, "Use Superresolution", false));
    t.push_back(checkbox(automaticKeying, "Automatic Keying", false));
    // Two empty groups whose names read as a line of text each.
    t.push_back(groupStart(maskNamesLineStart, "Use names of masks"));
    t.push_back(groupEnd(maskNamesLineEnd));
    t.push_back(groupStart(controlLineStart, "to control generation!"));
    t.push_back(groupEnd(controlLineEnd));
    t.push_back(button(addTextInput, "Add Text Input"));
    t.push_back(groupEnd(displayEnd));
    return t;
}

// Counts the separators and adds one: "Low|Medium|High" has two bars and gives 3. A bar inside a
// choice's own text would therefore count as another choice.
A_short choiceCount(const char* choices) {
    const std::string text(choices);
    return static_cast<A_short>(std::count(text.begin(), text.end(), '|') + 1);
}

}  // namespace

// Built on the first call, and only once even when several threads arrive together. The vector is
// const, so references and pointers into it stay valid until static destruction.
const std::vector<ParamSpec>& effectParamTable() {
    static const std::vector<ParamSpec> table = buildTable();
    return table;
}

void fillParamDef(const ParamSpec& param, PF_ParamDef& def, A_char* (*hostStrcpy)(A_char*, const A_char*)) {
    def.uu.id = param.id;
    def.flags = param.flags;
    hostStrcpy(def.name, param.name.c_str());
    switch (param.kind) {
        case ParamKind::layer:
            def.param_type = PF_Param_LAYER;
            // A new instance of the effect starts with no layer chosen.
            def.u.ld.dephault = PF_LayerDefault_NONE;
            break;
        case ParamKind::slider:
            def.param_type = PF_Param_SLIDER;
            def.u.sd.valid_min = static_cast<PF_ParamValue>(param.validMin);
            def.u.sd.valid_max = static_cast<PF_ParamValue>(param.validMax);
            def.u.sd.slider_min = static_cast<PF_ParamValue>(param.sliderMin);
            def.u.sd.slider_max = static_cast<PF_ParamValue>(param.sliderMax);
            def.u.sd.value = def.u.sd.dephault = static_cast<PF_ParamValue>(param.dflt);
            break;
        case ParamKind::floatSlider:
            def.param_type = PF_Param_FLOAT_SLIDER;
            def.u.fs_d.valid_min = static_cast<PF_FpShort>(param.validMin);
            def.u.fs_d.valid_max = static_cast<PF_FpShort>(param.validMax);
            def.u.fs_d.slider_min = static_cast<PF_FpShort>(param.sliderMin);
            def.u.fs_d.slider_max = static_cast<PF_FpShort>(param.sliderMax);
            def.u.fs_d.value = def.u.fs_d.dephault = param.dflt;
            def.u.fs_d.precision = 2;
            def.u.fs_d.curve_tolerance = 0.05f;
            // The percent flag affects only how the host shows the number. The stored value
            // remains 0 to 100, which is why the reader divides it.
            def.u.fs_d.display_flags = param.percent ? PF_ValueDisplayFlag_PERCENT : PF_ValueDisplayFlag_NONE;
            def.u.fs_d.fs_flags = 0;
            break;
        case ParamKind::angle:
            def.param_type = PF_Param_ANGLE;
            // Degrees become 16.16 fixed point: a default of 90 would be stored as 5898240.
            // turnsFromAngle undoes this scaling when the value is read.
            def.u.ad.value = def.u.ad.dephault = static_cast<PF_Fixed>(param.dflt * PF_FIXED_ONE);
            break;
        case ParamKind::checkbox:
            def.param_type = PF_Param_CHECKBOX;
            def.u.bd.value = param.dflt != 0.0 ? 1 : 0;
            def.u.bd.dephault = param.dflt != 0.0 ? 1 : 0;
            def.u.bd.u.nameptr = "";
            break;
        case ParamKind::popup:
            def.param_type = PF_Param_POPUP;
            def.u.pd.num_choices = choiceCount(param.choices);
            def.u.pd.value = static_cast<PF_ParamValue>(param.dflt);
            def.u.pd.dephault = static_cast<A_short>(param.dflt);
            // The host gets the table's own pointer, not a copy of the text.
            def.u.pd.u.namesptr = param.choices;
            break;
        case ParamKind::groupStart: def.param_type = PF_Param_GROUP_START; break;
        case ParamKind::groupEnd: def.param_type = PF_Param_GROUP_END; break;
        case ParamKind::button:
            def.param_type = PF_Param_BUTTON;
            def.u.button_d.u.namesptr = param.label;
            break;
    }
}

}  // namespace quarn
