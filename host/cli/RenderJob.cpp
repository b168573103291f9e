#include "host/cli/RenderJob.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/api/Utf16.h"
#include "host/cli/CliError.h"
#include "host/cli/ExrThreads.h"
#include "host/cli/FramePattern.h"
#include "host/cli/FrameRange.h"
#include "host/cli/FrameWriter.h"
#include "host/cli/HostSession.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/LayerFiles.h"
#include "host/cli/LayerSizes.h"
#include "host/cli/ModelFiles.h"
#include "host/cli/OutputFiles.h"
#include "host/cli/ParamSettings.h"
#include "host/cli/PathText.h"
#include "host/cli/PluginConsole.h"
#include "host/cli/PluginLocation.h"
#include "host/cli/ProgressLine.h"
#include "host/cli/RenderFrames.h"
#include "host/cli/SmallFrames.h"
#include "host/cli/TorchThreads.h"
#include "host/session/Host.h"

namespace quarn::cli {

namespace {

// What the command line names, read and checked before the plug-in is loaded.
struct RenderInputs {
    std::string pluginPath;
    FrameSpan frames;
    LayerFiles input;
    std::vector<std::pair<int, LayerFiles>> layers;
    std::string range;  // the frames the sequences chose, for the summary
    // What each layer shows, for the error of a frame refused for its sizes.
    std::vector<LayerFile> attached = {};
};

RenderInputs readInputs(const RenderOptions& options) {
    // The host's composition starts with this clock.
    const host::EffectLayer clock;
    const RenderFrames chosen = renderFrames(options, clock.timeScale, clock.timeStep);
    const FrameSpan frames = chosen.frames;
    if (frames.count() > 1 && !hasFrameNumber(options.out)) {
        throw usageError(fmt::format(
            "{} frames{} need a numbered --out pattern such as out/frame-####.png, not \"{}\"",
            frames.count(), chosen.range.empty() ? "" : " (the files of the sequences)",
            pathText(options.out)));
    }
    for (const auto& warning : chosen.warnings)
        fmt::print(stderr, "velmora: warning: {}\n", warning);
    const std::string pluginPath = locatePlugin(options.plugin.value_or(""));
    const FrameSize size = options.size.value_or(defaultFrameSize);
    RenderInputs inputs{pluginPath,
                        frames,
                        options.input ? LayerFiles::open(*options.input, chosen.start, frames)
                                      : LayerFiles::still(host::Image(size.width, size.height)),
                        {},
                        chosen.range};
    for (const auto& layer : options.layers)
        inputs.layers.emplace_back(layer.id, LayerFiles::open(layer.file, chosen.start, frames));
    // An output that cannot be written fails now, not after the frames were rendered.
    checkOutputs(options.out, frames);
    return inputs;
}

// The effect layer lasts at least to the end of the last frame, so that no requested time is
// clipped to an earlier one.
void coverFrames(host::EffectLayer& layer, const FrameSpan& frames) {
    const A_long end = static_cast<A_long>(frames.last + 1) * layer.timeStep;
    layer.inPoint = {0, layer.timeScale};
    layer.duration = {std::max(end, layer.duration.value), layer.timeScale};
}

void buildComposition(host::Composition& composition, const RenderOptions& options,
                      RenderInputs& inputs) {
    coverFrames(composition.effectLayer(), inputs.frames);
    inputs.attached.push_back(
        {0, options.input.value_or(""), inputs.input.width(), inputs.input.height()});
    std::move(inputs.input).attach(composition, 0);
    for (const auto& mask : options.masks)
        composition.addMask(host::utf16FromUtf8(mask.name), mask.opacity);
}

// The mode and the parameters, named as the plug-in shows them once all are set, then the
// layers the parameters are.
void applySettings(host::Composition& composition, Session& session, const RenderOptions& options,
                   RenderInputs& inputs) {
    const bool premiere = options.host == HostKind::premiere;
    applyParamSettings(composition.params(), options.mode, options.params, premiere,
                       [&] { session.updateParamsUI(); });
    for (std::size_t i = 0; i < inputs.layers.size(); ++i) {
        LayerFiles& files = inputs.layers[i].second;
        const PF_ParamIndex index =
            layerParamIndex(composition.params(), options.layers[i], premiere);
        inputs.attached.push_back({index, options.layers[i].file, files.width(), files.height()});
        std::move(files).attach(composition, index);
    }
}

// The layer parameters the mode shows; the effect's own layer is not one.
std::vector<PF_ParamIndex> shownLayerParams(const host::ParamStore& params, bool premiere) {
    std::vector<PF_ParamIndex> shown;
    for (PF_ParamIndex index = 1; index < params.count(); ++index) {
        if (params.def(index).param_type == PF_Param_LAYER && params.visible(index, premiere))
            shown.push_back(index);
    }
    return shown;
}

// What a frame the effect leaves as it is shows: the effect layer, transparent without --input.
const char* unchangedFrame(const RenderOptions& options, const char* empty) {
    return options.input ? "the frame is the effect layer unchanged" : empty;
}

// Neural Transition and Frame Interpolation make their frame of the layers alone: without any
// of those the mode shows, Neural Transition's stays transparent and Frame Interpolation's is
// the effect layer unchanged.
void warnOfUnsetLayers(const host::ParamStore& params, const host::Composition& composition,
                       const RenderOptions& options, std::FILE* err) {
    const bool premiere = options.host == HostKind::premiere;
    const auto layers = shownLayerParams(params, premiere);
    const bool anySet = std::any_of(layers.begin(), layers.end(), [&](PF_ParamIndex index) {
        return composition.layer(index) != nullptr;
    });
    if (layers.empty() || anySet) return;
    std::string ids;
    for (const PF_ParamIndex index : layers)
        ids += fmt::format("{}{} (\"{}\")", ids.empty() ? "" : ", ", params.def(index).uu.id,
                           params.def(index).name);
    const char* transparent = "the frame stays transparent";
    fmt::print(err,
               "velmora: warning: {} renders its layers, and none of them is set: {}; give "
               "--layer ID=FILE for {}\n",
               selectedModeName(params),
               selectedMode(params) == Mode::frameInterpolation
                   ? unchangedFrame(options, transparent)
                   : transparent,
               ids);
}

// Refuses what the mode cannot do with this host, and says when a frame would come out empty.
void checkMode(const host::Composition& composition, const RenderOptions& options, std::FILE* err) {
    const host::ParamStore& params = composition.params();
    const auto mode = selectedMode(params);
    const bool premiere = options.host == HostKind::premiere;
    if (mode == Mode::textToImage && premiere) {
        // Its prompts are the layer's masks, which only the After Effects project API reports.
        throw usageError(
            "Text-to-Image reads the effect layer's masks, which Premiere Pro does not offer: "
            "render it with --host aftereffects");
    }
    if (mode == Mode::textToImage && options.masks.empty()) {
        // Without a prompt the effect leaves the effect layer as it is: exit 0.
        fmt::print(err,
                   "velmora: warning: Text-to-Image takes its prompts from masks; without a "
                   "--mask {}\n",
                   unchangedFrame(options, "the frame stays empty"));
    }
    if (!options.masks.empty() && premiere) {
        // Premiere Pro offers no project suites, so a plug-in there cannot read a layer's masks.
        fmt::print(
            err,
            "velmora: warning: Premiere Pro shows the plug-in no masks; --mask has no effect\n");
    }
    if (mode == Mode::neuralTransition || mode == Mode::frameInterpolation)
        warnOfUnsetLayers(params, composition, options, err);
}

class FrameRenderer {
public:
    FrameRenderer(host::Host& host, MessageEcho& echo, const RenderOptions& options,
                  const RenderInputs& inputs, const PluginConsole& console)
        : host_(host),
          echo_(echo),
          options_(options),
          pluginPath_(inputs.pluginPath),
          layerFiles_(inputs.attached),
          console_(console) {}

    // Renders every frame and writes it; the files written are named also when a later frame
    // fails. A frame's file is written while the next frames render, and named (or its failure
    // thrown) in frame order, after the first render that finds it done.
    void renderAll(const FrameSpan& frames, const std::string& range) {
        ProgressLine progress(frames.count(), console_.err());
        FrameWriter writer([&](int frame, const std::string& path) {
            written_.push_back(pathText(path));
            if (!options_.quiet) progress.frameDone(frame, written_.back());
        });
        try {
            for (int frame = frames.first; frame <= frames.last; ++frame) {
                const host::FrameOutput& output = render(frame, writer);
                if (echo_.pending()) {
                    progress.interrupt();
                    echo_.flush();
                }
                writer.write(frame, framePath(options_.out, frame), output, options_.depth);
            }
            writer.finish();
        } catch (...) {
            // The files still being written are waited for and named; a failure among them
            // came first, unless the writer threw it already.
            std::exception_ptr failure = std::current_exception();
            try {
                writer.finish();
            } catch (...) {
                failure = std::current_exception();
            }
            progress.interrupt();
            listWritten();
            std::rethrow_exception(failure);
        }
        if (!options_.quiet) progress.summary(range);
    }

    void listWritten() const {
        if (options_.quiet) return;
        for (const auto& path : written_) fmt::print(console_.out(), "wrote {}\n", path);
    }

private:
    const host::FrameOutput& render(int frame, FrameWriter& writer) {
        const A_long time = static_cast<A_long>(frame) * host_.composition().effectLayer().timeStep;
        // A clip's files are read here, so that one that cannot be read stops the render
        // before the plug-in sees the frame.
        host_.composition().readFramesAt(time);
        result_ = host_.renderFrame(time);
        writer.takeUp();
        if (result_.err != PF_Err_NONE) {
            const std::string said = echo_.take();
            std::string text = fmt::format("frame {}: {}", frame,
                                           failureText(said, result_.failedCommand, result_.err));
            if (const std::string note = modelFilesNote(pluginPath_); !note.empty())
                text += "; " + note;
            if (const std::string sizes = layerSizes(said, host_.composition(), layerFiles_,
                                                     options_.host == HostKind::premiere);
                !sizes.empty())
                text += "; " + sizes;
            throw renderError(text);
        }
        if (result_.output.empty())
            throw renderError(fmt::format("frame {}: the plug-in rendered no output", frame));
        return result_.output;
    }

    host::Host& host_;
    MessageEcho& echo_;
    const RenderOptions& options_;
    const std::string& pluginPath_;
    const std::vector<LayerFile>& layerFiles_;
    const PluginConsole& console_;
    host::FrameResult result_;
    std::vector<std::string> written_;
};

}  // namespace

int runRender(const RenderOptions& options) {
    setTorchThreads(options.threads);
    setExrThreads(torchThreads());
    RenderInputs inputs = readInputs(options);
    // The files written at once share OpenEXR's threads too.
    setExrThreads(exrThreads(torchThreads(), inputs.frames.count()));

    const PluginConsole console(options.verbose);
    const auto host = loadPlugin(inputs.pluginPath, options.host, options.depth);
    host::Composition& composition = host->composition();
    buildComposition(composition, options, inputs);

    MessageEcho echo(*host, console.err());
    Session session(*host, echo, console.err());
    applySettings(composition, session, options, inputs);
    checkMode(composition, options, console.err());
    warnOfSmallFrames(inputs.pluginPath, composition.effectLayer(), console.err());

    FrameRenderer renderer(*host, echo, options, inputs, console);
    renderer.renderAll(inputs.frames, inputs.range);
    session.finish();
    renderer.listWritten();
    return exitSuccess;
}

}  // namespace quarn::cli
