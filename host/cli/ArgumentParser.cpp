#include "host/cli/ArgumentParser.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>

#include "host/cli/CliError.h"
#include "host/cli/OutputPattern.h"
#include "host/cli/ParamUnits.h"

namespace quarn::cli {

namespace {

std::optional<int> parseNonNegative(const std::string& text) {
    const auto value = parseInteger(text);
    if (!value || *value < 0) return std::nullopt;
    return static_cast<int>(*value);
}

// "ID=VALUE" with a parameter id and a non-empty value.
std::pair<int, std::string> parseIdAssignment(const std::string& option, const std::string& text,
                                              const char* valueName) {
    const auto equals = text.find('=');
    const auto id =
        equals == std::string::npos ? std::nullopt : parseInteger(text.substr(0, equals));
    if (!id || equals + 1 >= text.size()) {
        throw usageError(fmt::format("{} takes ID={}, not \"{}\"", option, valueName, text));
    }
    return {static_cast<int>(*id), text.substr(equals + 1)};
}

HostKind parseHost(const std::string& text) {
    if (text == "aftereffects") return HostKind::afterEffects;
    if (text == "premiere") return HostKind::premiere;
    throw usageError(fmt::format("--host takes aftereffects or premiere, not \"{}\"", text));
}

int parseDepth(const std::string& text) {
    if (text == "8" || text == "16" || text == "32") return std::stoi(text);
    throw usageError(fmt::format("--depth takes 8, 16 or 32, not \"{}\"", text));
}

std::string nonEmpty(const std::string& option, const std::string& text) {
    if (text.empty()) throw usageError(fmt::format("{} needs a value", option));
    return text;
}

RenderOptions parseRender(const std::vector<std::string>& args, std::size_t first) {
    RenderOptions options;
    bool framesGiven = false;
    bool timeGiven = false;

    using Handler = std::function<void(const std::string& option, const std::string& value)>;
    const std::map<std::string, Handler> handlers = {
        {"--mode", [&](auto& o, auto& v) { options.mode = nonEmpty(o, v); }},
        {"--param",
         [&](auto& o, auto& v) {
             auto [id, value] = parseIdAssignment(o, v, "VALUE");
             options.params.push_back({id, value});
         }},
        {"--size", [&](auto&, auto& v) { options.size = parseFrameSize(v); }},
        {"--input", [&](auto& o, auto& v) { options.input = nonEmpty(o, v); }},
        {"--depth", [&](auto&, auto& v) { options.depth = parseDepth(v); }},
        {"--layer",
         [&](auto& o, auto& v) {
             auto [id, file] = parseIdAssignment(o, v, "FILE");
             options.layers.push_back({id, file});
         }},
        {"--mask", [&](auto&, auto& v) { options.masks.push_back(parseMask(v)); }},
        {"--frames",
         [&](auto&, auto& v) {
             options.frames = parseFrameRange(v, FrameSelection::Unit::frames);
             framesGiven = true;
         }},
        {"--time",
         [&](auto&, auto& v) {
             options.frames = parseFrameRange(v, FrameSelection::Unit::seconds);
             timeGiven = true;
         }},
        {"--host", [&](auto&, auto& v) { options.host = parseHost(v); }},
        {"--out", [&](auto& o, auto& v) { options.out = nonEmpty(o, v); }},
        {"--plugin", [&](auto& o, auto& v) { options.plugin = nonEmpty(o, v); }},
    };

    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            throw usageError(fmt::format("unexpected argument \"{}\" (see velmora --help)", arg));
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto handler = handlers.find(name);
        if (handler == handlers.end()) {
            throw usageError(fmt::format("unknown option {} (see velmora --help)", name));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw usageError(fmt::format("{} needs a value", name));
        }
        handler->second(name, value);
    }

    if (framesGiven && timeGiven) throw usageError("give either --frames or --time, not both");
    if (options.size && options.input) {
        throw usageError("give either --size or --input: the input image sets the layer's size");
    }
    if (!isPngPath(options.out)) {
        throw usageError(fmt::format("--out must name a .png file, not \"{}\"", options.out));
    }
    return options;
}

}  // namespace

FrameSize parseFrameSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    const auto width = x == std::string::npos ? std::nullopt : parseInteger(text.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : parseInteger(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > maxLayerSide ||
        *height > maxLayerSide) {
        throw usageError(
            fmt::format("--size takes WIDTHxHEIGHT with each side from 1 to {}, not \"{}\"",
                        maxLayerSide, text));
    }
    return {static_cast<int>(*width), static_cast<int>(*height)};
}

FrameSelection parseFrameRange(const std::string& text, FrameSelection::Unit unit) {
    const bool frames = unit == FrameSelection::Unit::frames;
    const auto dash = text.find('-');
    const std::string firstText = text.substr(0, dash);
    const std::string lastText = dash == std::string::npos ? firstText : text.substr(dash + 1);
    std::optional<double> first, last;
    if (frames) {
        if (auto f = parseNonNegative(firstText)) first = *f;
        if (auto l = parseNonNegative(lastText)) last = *l;
    } else {
        first = parseNumber(firstText);
        last = parseNumber(lastText);
    }
    const bool valid = first && last && *first >= 0 && *last >= *first;
    if (!valid) {
        throw usageError(
            frames ? fmt::format("--frames takes FRAME or FIRST-LAST (frame numbers from 0, "
                                 "FIRST <= LAST), not \"{}\"",
                                 text)
                   : fmt::format("--time takes SECONDS or START-END (seconds from 0, "
                                 "START <= END), not \"{}\"",
                                 text));
    }
    return {unit, *first, *last};
}

MaskSetting parseMask(const std::string& text) {
    MaskSetting mask{text, 100.0};
    const auto at = text.rfind('@');
    if (at != std::string::npos) {
        // A text after the last '@' that is no number belongs to the prompt itself.
        if (const auto opacity = parseNumber(text.substr(at + 1))) {
            if (*opacity < 0 || *opacity > 100) {
                throw usageError(
                    fmt::format("--mask opacity is a percentage from 0 to 100, not \"{}\"",
                                text.substr(at + 1)));
            }
            mask = {text.substr(0, at), *opacity};
        }
    }
    if (mask.name.empty()) throw usageError(fmt::format("--mask needs a text, not \"{}\"", text));
    return mask;
}

Command parseArguments(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") return HelpRequest{};
    }
    if (args.empty())
        throw usageError("missing command: velmora render [OPTIONS] (see velmora --help)");
    if (args[0] != "render") {
        throw usageError(fmt::format(
            "unknown command \"{}\": the command is render (see velmora --help)", args[0]));
    }
    return parseRender(args, 1);
}

}  // namespace quarn::cli
