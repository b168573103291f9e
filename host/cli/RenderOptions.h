#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn::cli {

enum class HostKind { afterEffects, premiere };

struct ParamSetting {
    int id = 0;
    std::string name;   // instead of the id: a name unique among the chosen mode's parameters
    std::string value;  // in the parameter's own units; checked against its definition later
};

struct LayerSetting {
    int id = 0;
    std::string name;  // instead of the id: as a ParamSetting's, among the layer parameters
    std::string file;  // an image, or a numbered pattern of an image sequence
};

struct MaskSetting {
    std::string name;        // UTF-8
    double opacity = 100.0;  // percent
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

// Which frames to render: frame numbers, or times in seconds turned into frames at the
// composition's frame rate. Both ends are included.
struct FrameSelection {
    enum class Unit { frames, seconds };
    Unit unit = Unit::frames;
    std::int64_t firstFrame = 0;  // with Unit::frames
    std::int64_t lastFrame = 0;
    double firstSecond = 0;  // with Unit::seconds
    double lastSecond = 0;
};

// Everything `velmora render` was asked to do, as typed; nothing here has met the plug-in yet.
struct RenderOptions {
    std::optional<std::string> mode;   // a name or a 1-based number of the "Mode" popup
    std::vector<ParamSetting> params;  // in command-line order
    std::optional<FrameSize> size;
    std::optional<std::string> input;  // an image, or a numbered pattern of an image sequence
    std::size_t layersBeforeInput = 0;  // the --layer settings given before --input
    // The file number of frame 0 in the image sequences; without it, 0, or with neither
    // --frames nor --time the first sequence's first file.
    std::optional<std::int64_t> start;
    int depth = 8;
    std::vector<LayerSetting> layers;
    std::vector<MaskSetting> masks;
    std::optional<FrameSelection> frames;  // none: frame 0, or the frames the sequences cover
    HostKind host = HostKind::afterEffects;
    std::string out = "velmora.png";
    std::optional<std::string> plugin;
    std::optional<int> threads;  // LibTorch's intra-op threads; its own choice when not given
    bool verbose = false;        // show the plug-in's own log lines
    bool quiet = false;          // no progress, no summary, no list of the files written
};

// `velmora params`: the parameters the plug-in declares, or those a mode shows with the settings.
struct ParamsOptions {
    std::optional<std::string> mode;
    std::vector<ParamSetting> params;  // in command-line order
    HostKind host = HostKind::afterEffects;
    std::optional<std::string> plugin;
    bool verbose = false;
};

// The host's limit on a layer's width and height.
inline constexpr int maxLayerSide = 30000;

// The effect layer's size when neither --size nor --input gives one.
inline constexpr FrameSize defaultFrameSize{1920, 1080};

}  // namespace quarn::cli
