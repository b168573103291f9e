#include "host/cli/RenderJob.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "host/Host.h"
#include "host/Utf16.h"
#include "host/cli/CliError.h"
#include "host/cli/FrameRange.h"
#include "host/cli/HostCommands.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/OutputPattern.h"
#include "host/cli/ParamSettings.h"
#include "host/cli/PluginConsole.h"
#include "host/cli/PluginLocation.h"
#include "host/cli/ProgressLine.h"

namespace quarn::cli {

namespace {

PF_PixelFormat pixelFormatOf(int depth) {
    switch (depth) {
        case 16:
            return PF_PixelFormat_ARGB64;
        case 32:
            return PF_PixelFormat_ARGB128;
        default:
            return PF_PixelFormat_ARGB32;
    }
}

// Shows what the plug-in asked the host to show, once, as it comes.
class MessageEcho {
public:
    MessageEcho(const host::Host& host, std::FILE* stream) : host_(host), stream_(stream) {}
    bool pending() const {
        const auto& messages = host_.messages();
        return std::any_of(messages.begin() + static_cast<std::ptrdiff_t>(shown_), messages.end(),
                           [](const host::HostMessage& m) { return m.displayed; });
    }
    void flush() {
        const auto& messages = host_.messages();
        for (; shown_ < messages.size(); ++shown_) {
            if (messages[shown_].displayed)
                fmt::print(stream_, "{}: {}\n", build::pluginName, messages[shown_].text);
        }
        std::fflush(stream_);
    }

private:
    const host::Host& host_;
    std::FILE* stream_;
    std::size_t shown_ = 0;
};

// One host session: set up on construction, set down by finish() or, when a failure leaves
// early, by the destructor, so that the plug-in always sees the end of what it began.
class Session {
public:
    Session(host::Host& host, MessageEcho& echo, std::FILE* stream)
        : host_(host), echo_(echo), stream_(stream) {
        step(PF_Cmd_GLOBAL_SETUP, [&] { return host_.globalSetup(); });
        step(PF_Cmd_PARAMS_SETUP, [&] { return host_.paramsSetup(); });
        step(PF_Cmd_SEQUENCE_SETUP, [&] { return host_.sequenceSetup(); });
        step(PF_Cmd_UPDATE_PARAMS_UI, [&] { return host_.updateParamsUI(); });
    }
    ~Session() {
        try {
            finish();
        } catch (...) {
            // Already leaving with the failure that matters.
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void finish() {
        if (finished_) return;
        finished_ = true;
        host_.endSession();
        echo_.flush();
        // The plug-in's manners towards its host: worth knowing, not a failed render. A rule
        // broken again and again (once per parameter, once per frame) is one line with a count.
        std::vector<std::pair<std::string, int>> lines;
        for (const auto& breach : host_.breaches().all()) {
            std::string line = fmt::format("{} in {}: {}", host::breachName(breach.kind),
                                           commandName(breach.command), breach.detail);
            const auto same = std::find_if(lines.begin(), lines.end(),
                                           [&](const auto& seen) { return seen.first == line; });
            if (same == lines.end())
                lines.emplace_back(std::move(line), 1);
            else
                ++same->second;
        }
        for (const auto& [line, times] : lines) {
            fmt::print(stream_, "velmora: warning: the plug-in broke a host rule: {}{}\n", line,
                       times > 1 ? fmt::format(" ({} times)", times) : std::string());
        }
    }

private:
    template <typename Command>
    void step(PF_Cmd cmd, Command command) {
        const PF_Err err = command();
        echo_.flush();
        if (err != PF_Err_NONE) {
            finish();
            throw renderError(
                fmt::format("{} failed with {}", commandName(cmd), describeCode(err)));
        }
    }

    host::Host& host_;
    MessageEcho& echo_;
    std::FILE* stream_;
    bool finished_ = false;
};

std::unique_ptr<host::Host> loadPlugin(const std::string& path, const RenderOptions& options) {
    host::HostOptions hostOptions;
    hostOptions.app =
        options.host == HostKind::premiere ? host::HostApp::premiere : host::HostApp::afterEffects;
    hostOptions.pixelFormat = pixelFormatOf(options.depth);
    try {
        return host::Host::load(path, hostOptions);
    } catch (const std::exception& e) {
        throw renderError(fmt::format("cannot load the plug-in: {}", e.what()));
    }
}

// The effect layer lasts at least to the end of the last frame, so that no requested time is
// clipped to an earlier one.
void coverFrames(host::EffectLayer& layer, const FrameSpan& frames) {
    const A_long end = static_cast<A_long>(frames.last + 1) * layer.timeStep;
    layer.inPoint = {0, layer.timeScale};
    layer.duration = {std::max(end, layer.duration.value), layer.timeScale};
}

// A picture for a layer, within the host's limit on a layer's sides.
host::Image readLayerImage(const std::string& path) {
    host::Image image = readImageFile(path);
    if (image.width > maxLayerSide || image.height > maxLayerSide) {
        throw usageError(fmt::format("{} is {} x {}: a layer's sides go from 1 to {}", path,
                                     image.width, image.height, maxLayerSide));
    }
    return image;
}

}  // namespace

int runRender(const RenderOptions& options) {
    // Everything the command line names is checked before the plug-in is loaded.
    const std::string pluginPath = locatePlugin(options.plugin.value_or(""));
    const FrameSize size = options.size.value_or(defaultFrameSize);
    host::Image input =
        options.input ? readLayerImage(*options.input) : host::Image(size.width, size.height);
    std::vector<std::pair<int, host::Image>> layerImages;
    for (const auto& layer : options.layers)
        layerImages.emplace_back(layer.id, readLayerImage(layer.file));

    // The host's composition starts with this clock.
    const host::EffectLayer clock;
    const FrameSpan frames = framesOf(options.frames, clock.timeScale, clock.timeStep);
    if (frames.count() > 1 && !hasFrameNumber(options.out)) {
        throw usageError(fmt::format(
            "{} frames need a numbered --out pattern such as out/frame-####.png, not \"{}\"",
            frames.count(), options.out));
    }

    // An output that cannot be written fails now, not after the frames were rendered.
    prepareOutputFolder(framePath(options.out, frames.first));

    const PluginConsole console(options.verbose);
    const auto host = loadPlugin(pluginPath, options);
    host::Composition& composition = host->composition();
    coverFrames(composition.effectLayer(), frames);
    composition.setLayer(0, std::move(input));
    for (const auto& mask : options.masks)
        composition.addMask(host::utf16FromUtf8(mask.name), mask.opacity);

    MessageEcho echo(*host, console.err());
    Session session(*host, echo, console.err());
    applyParamSettings(composition.params(), options.mode, options.params);
    if (options.host == HostKind::premiere &&
        selectedModeName(composition.params()) == "Text-to-Image") {
        // Its prompts are the layer's masks, which only the After Effects project API reports.
        throw usageError(
            "Text-to-Image reads the effect layer's masks, which Premiere Pro does not offer: "
            "render it with --host aftereffects");
    }
    if (options.masks.empty() && selectedModeName(composition.params()) == "Text-to-Image") {
        // Without a prompt the effect leaves its output as it is: an empty frame, exit 0.
        fmt::print(console.err(),
                   "velmora: warning: Text-to-Image takes its prompts from masks; without a "
                   "--mask the frame stays empty\n");
    }
    if (!options.masks.empty() && options.host == HostKind::premiere) {
        // Premiere Pro offers no project suites, so a plug-in there cannot read a layer's masks.
        fmt::print(
            console.err(),
            "velmora: warning: Premiere Pro shows the plug-in no masks; --mask has no effect\n");
    }
    for (auto& [id, image] : layerImages)
        composition.setLayer(layerParamIndex(composition.params(), id), std::move(image));

    std::vector<std::string> written;
    // The files written are named also when a later frame fails.
    const auto listWritten = [&] {
        for (const auto& path : written) fmt::print(console.out(), "wrote {}\n", path);
    };
    ProgressLine progress(frames.count(), console.err());
    try {
        for (int frame = frames.first; frame <= frames.last; ++frame) {
            const A_long time = static_cast<A_long>(frame) * composition.effectLayer().timeStep;
            const host::FrameResult result = host->renderFrame(time);
            if (echo.pending()) {
                progress.interrupt();
                echo.flush();
            }
            if (result.err != PF_Err_NONE) {
                throw renderError(fmt::format("frame {}: {} failed with {}", frame,
                                              commandName(result.failedCommand),
                                              describeCode(result.err)));
            }
            if (!result.output || result.output->empty()) {
                throw renderError(fmt::format("frame {}: the plug-in rendered no output", frame));
            }
            const std::string path = framePath(options.out, frame);
            writePng(path, pngImage(*result.output, options.depth));
            written.push_back(path);
            progress.frameDone(frame, path);
        }
    } catch (...) {
        progress.interrupt();
        listWritten();
        throw;
    }
    progress.interrupt();
    session.finish();
    listWritten();
    return exitSuccess;
}

}  // namespace quarn::cli
