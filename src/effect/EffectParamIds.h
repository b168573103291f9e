/*
 * Gives the parameter table and the per-frame reads one shared set of ids. Single parameters have
 * literal ids, while those of the input groups are computed from the group's index. The computed
 * ids fill 23 to 1022, and the literal ones lie below or above that block. The constants are
 * listed by parameter group, so their numbers do not ascend.
 */
#pragma once
#include <cstdint>

// The fixed ids of the effect's parameters. Host projects store values under these numbers, so
// none of them may ever change; code reaches a parameter's host index through paramIndex(id).
namespace quarn::paramid {

using ParamId = std::int16_t;

inline constexpr ParamId mode = 1036;
// A Start and End pair names the two table entries that open and close one group.
inline constexpr ParamId ingredientsStart = 15;
inline constexpr ParamId numClasses = 1023;
inline constexpr ParamId numLayers = 1040;
inline constexpr ParamId frameLayer0 = 1042;
inline constexpr ParamId frameLayer1 = 1043;
inline constexpr ParamId normalize = 1031;
inline constexpr ParamId ingredientsEnd = 16;

inline constexpr ParamId noiseStart = 17;
inline constexpr ParamId noiseType = 1025;
inline constexpr ParamId noiseOffset = 1028;
inline constexpr ParamId noiseSeed = 1032;
inline constexpr ParamId noiseLayer = 10;
inline constexpr ParamId latentDetailNoise = 1038;
inline constexpr ParamId noiseEnd = 18;

inline constexpr ParamId parametersStart = 19;
inline constexpr ParamId resolution = 1024;
inline constexpr ParamId variety = 11;
inline constexpr ParamId contentMultiplicator = 1027;
inline constexpr ParamId contentAddition = 1026;
inline constexpr ParamId noiseMultiplicator = 12;
inline constexpr ParamId noiseAddition = 13;
// The text controls have ids of their own, so their values are stored apart from the Generative
// controls that show the same names.
inline constexpr ParamId textVariety = 1050;
inline constexpr ParamId textContentMultiplicator = 1054;
inline constexpr ParamId textContentAddition = 1053;
inline constexpr ParamId textNoiseMultiplicator = 1051;
inline constexpr ParamId textNoiseAddition = 1052;
inline constexpr ParamId timestep = 1041;
inline constexpr ParamId blockyInterpolation = 1039;  // "Interpolation": "Smooth|Blocky"
inline constexpr ParamId parametersEnd = 20;

inline constexpr ParamId displayStart = 21;
inline constexpr ParamId scaling = 1029;
inline constexpr ParamId interpolation = 1030;  // "Interpolation": "Nearest|Bilinear|Bicubic"
inline constexpr ParamId superresolution = 14;
inline constexpr ParamId automaticKeying = 1044;
inline constexpr ParamId maskNamesLineStart = 1045;
inline constexpr ParamId maskNamesLineEnd = 1046;
inline constexpr ParamId controlLineStart = 1047;
inline constexpr ParamId controlLineEnd = 1048;
inline constexpr ParamId addTextInput = 1049;
inline constexpr ParamId displayEnd = 22;

// The 100 input groups: group i (0-based) uses ten ids from 23 + 10 i, of which 5 to 8 are
// never used.
inline constexpr int inputGroupCount = 100;
// The index is not checked and must be 0 to 99. Group 0 covers 23 to 32 and group 99 covers 1013
// to 1022; an index of 100 would give 1023, which is numClasses.
constexpr ParamId inputGroupBase(int i) { return static_cast<ParamId>(23 + 10 * i); }
constexpr ParamId inputGroupStart(int i) { return inputGroupBase(i); }
// For the third group, i = 2, the base is 43 and the class id 44.
constexpr ParamId inputClass(int i) { return static_cast<ParamId>(inputGroupBase(i) + 1); }
constexpr ParamId inputClassInfluence(int i) { return static_cast<ParamId>(inputGroupBase(i) + 2); }
constexpr ParamId inputLayer(int i) { return static_cast<ParamId>(inputGroupBase(i) + 3); }
constexpr ParamId inputLayerInfluence(int i) { return static_cast<ParamId>(inputGroupBase(i) + 4); }
constexpr ParamId inputGroupEnd(int i) { return static_cast<ParamId>(inputGroupBase(i) + 9); }

}  // namespace quarn::paramid
