/*
 * Turns the arguments after the program name into a Command, or throws a usage error that quotes
 * the offending text. parseArguments settles help and version first and then picks the command,
 * whose parser builds an OptionTable of handlers writing into its own options struct. parseOptions
 * walks the arguments once and calls those handlers in command line order, so a repeated single
 * option keeps its last value while repeated parameters, layers and masks add up. Checks that
 * involve several options run after the walk, because options may come in any order.
 */
#include "host/cli/ArgumentParser.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "host/cli/CliError.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/ParamUnits.h"
#include "host/cli/ShortText.h"

namespace quarn::cli {

namespace {

// A whole number in decimal digits (an optional '+' first) that 64 bits hold; `tooLarge` is
// set for digits past that.
std::optional<std::int64_t> parseWhole(std::string_view text, bool& tooLarge) {
    tooLarge = false;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A minus is refused by hand because from_chars would accept it; this also stops "+-5" once
    // the plus is removed.
    if (text.empty() || text.front() == '-') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checked before the range error: from_chars moves past all the digits even when they
    // overflow, so tooLarge is set only if the whole text is digits, not for a long number
    // followed by letters.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) tooLarge = true;
    if (error != std::errc()) return std::nullopt;
    return value;
}

// The file number of frame 0 in the image sequences.
std::int64_t parseStart(const std::string& option, const std::string& text) {
    bool tooLarge = false;
    const auto value = parseWhole(text, tooLarge);
    // Text that is no number and a number that is too large share one message, since it names the
    // upper limit.
    if (!value) {
        throw usageError(fmt::format("{} takes a file number from 0 to {}, not \"{}\"", option,
                                     std::numeric_limits<std::int64_t>::max(), shortText(text)));
    }
    return *value;
}

// "KEY=VALUE" with a non-empty key and value.
std::pair<std::string, std::string> splitAssignment(const std::string& option,
                                                    const std::string& text, const char* form,
                                                    const char* alternative = "") {
    // Only the first '=' separates, so a value may contain more: "Name=a=b" gives "Name" and
    // "a=b".
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 >= text.size()) {
        throw usageError(
            fmt::format("{} takes {}, not \"{}\"{}", option, form, shortText(text), alternative));
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

// "ID=VALUE" or "NAME=VALUE".
ParamSetting parseParamSetting(const std::string& option, const std::string& text) {
    auto [key, value] = splitAssignment(option, text, "ID=VALUE", " (or NAME=VALUE)");
    // A key that reads as an integer is taken as an id and leaves the name empty. Any other key
    // becomes the name with id 0, so a parameter whose name is a number cannot be addressed by
    // name here.
    if (const auto id = parseInteger(key)) return {static_cast<int>(*id), {}, value};
    return {0, key, value};
}

// "ID=FILE" or "NAME=FILE".
LayerSetting parseLayerSetting(const std::string& option, const std::string& text) {
    auto [key, file] = splitAssignment(option, text, "ID=FILE", " (or NAME=FILE)");
    // Same rule as for parameters: an integer key is an id, anything else a name.
    if (const auto id = parseInteger(key)) return {static_cast<int>(*id), {}, file};
    return {0, key, file};
}

HostKind parseHost(const std::string& text) {
    if (text == "aftereffects") return HostKind::afterEffects;
    if (text == "premiere") return HostKind::premiere;
    throw usageError(
        fmt::format("--host takes aftereffects or premiere, not \"{}\"", shortText(text)));
}

int parseDepth(const std::string& text) {
    // stoi cannot throw here, as only these three exact texts reach it; "08" or "+8" is refused.
    if (text == "8" || text == "16" || text == "32") return std::stoi(text);
    throw usageError(fmt::format("--depth takes 8, 16 or 32, not \"{}\"", shortText(text)));
}

// Both limits are inclusive and are checked before the narrowing to int.
int parseCount(const std::string& option, const std::string& text, int least, int most) {
    const auto value = parseInteger(text);
    if (!value || *value < least || *value > most) {
        throw usageError(fmt::format("{} takes a whole number from {} to {}, not \"{}\"", option,
                                     least, most, shortText(text)));
    }
    return static_cast<int>(*value);
}

// An empty value does reach the handlers, for example from "--out=" or from an empty quoted
// argument.
std::string nonEmpty(const std::string& option, const std::string& text) {
    if (text.empty()) throw usageError(fmt::format("{} needs a value", option));
    return text;
}

// The options of one command: those that take a value, and the flags.
struct OptionTable {
    using Handler = std::function<void(const std::string& option, const std::string& value)>;
    // The keys carry their leading dashes, as parseOptions looks up the argument text up to '='.
    std::map<std::string, Handler> values;
    std::map<std::string, std::function<void()>> flags;
};

void parseOptions(const std::vector<std::string>& args, const OptionTable& table) {
    // Starts at 1 because args[0] is the command name, which the caller has already matched.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            throw usageError(
                fmt::format("unexpected argument \"{}\" (see velmora --help)", shortText(arg)));
        }
        // The first '=' ends the name, so "--param=3=5" gives the name "--param" and the value
        // "3=5". Without one, substr takes the whole argument.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Flags are looked up before valued options, so they never consume the argument after
        // them.
        if (const auto flag = table.flags.find(name); flag != table.flags.end()) {
            if (equals != std::string::npos)
                throw usageError(
                    fmt::format("{} takes no value, not \"{}\"", name, shortText(arg)));
            flag->second();
            continue;
        }
        const auto handler = table.values.find(name);
        if (handler == table.values.end()) {
            throw usageError(fmt::format("unknown option {} of {} (see velmora --help)",
                                         shortText(name), args[0]));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, even with leading dashes, and
            // the increment keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            throw usageError(fmt::format("{} needs a value", name));
        }
        handler->second(name, value);
    }
}

RenderOptions parseRender(const std::vector<std::string>& args) {
    RenderOptions options;
    // Both --frames and --time write options.frames, so these two flags are the only trace that
    // both were given.
    bool framesGiven = false;
    bool timeGiven = false;
    OptionTable table;
    // The handlers capture the locals by reference, so the table must not outlive this call.
    table.values = {
        {"--mode", [&](auto& o, auto& v) { options.mode = nonEmpty(o, v); }},
        {"--param", [&](auto& o, auto& v) { options.params.push_back(parseParamSetting(o, v)); }},
        {"--size", [&](auto&, auto& v) { options.size = parseFrameSize(v); }},
        {"--input",
         [&](auto& o, auto& v) {
             options.input = nonEmpty(o, v);
             // Remembers where --input stood among the --layer options: "--layer 1=a.png --input
             // b.png --layer 2=c.png" gives 1. The vector alone would lose that order.
             options.layersBeforeInput = options.layers.size();
         }},
        {"--start", [&](auto& o, auto& v) { options.start = parseStart(o, v); }},
        {"--depth", [&](auto&, auto& v) { options.depth = parseDepth(v); }},
        {"--layer", [&](auto& o, auto& v) { options.layers.push_back(parseLayerSetting(o, v)); }},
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
        {"--threads", [&](auto& o, auto& v) { options.threads = parseCount(o, v, 1, 1024); }},
    };
    table.flags = {
        {"--verbose", [&] { options.verbose = true; }},
        {"--quiet", [&] { options.quiet = true; }},
    };
    parseOptions(args, table);

    if (framesGiven && timeGiven) throw usageError("give either --frames or --time, not both");
    if (options.size && options.input) {
        throw usageError("give either --size or --input: the input image sets the layer's size");
    }
    // Runs on whatever options.out holds after parsing, whether or not --out was given.
    const auto format = imageFormatOf(options.out);
    if (!format) {
        throw usageError(fmt::format(
            "--out must name a .png file, or an .exr or .tif file of a 32-bit render, not \"{}\"",
            shortText(options.out)));
    }
    // The rule works one way only: float files need depth 32, but a 32-bit render may still be
    // written as PNG.
    if (*format != ImageFormat::png && options.depth != 32) {
        throw usageError(fmt::format(
            "{} is a float file: it takes a 32-bit render (--depth 32); {}-bit renders are "
            "written as .png",
            options.out, options.depth));
    }
    return options;
}

// Accepts a subset of the render options; the others, such as --out, end in the unknown option
// error of parseOptions.
ParamsOptions parseParams(const std::vector<std::string>& args) {
    ParamsOptions options;
    OptionTable table;
    table.values = {
        {"--mode", [&](auto& o, auto& v) { options.mode = nonEmpty(o, v); }},
        {"--param", [&](auto& o, auto& v) { options.params.push_back(parseParamSetting(o, v)); }},
        {"--host", [&](auto&, auto& v) { options.host = parseHost(v); }},
        {"--plugin", [&](auto& o, auto& v) { options.plugin = nonEmpty(o, v); }},
    };
    table.flags = {{"--verbose", [&] { options.verbose = true; }}};
    parseOptions(args, table);
    return options;
}

}  // namespace

FrameSize parseFrameSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    // Without an x both sides stay empty, so a lone number fails the same check as a malformed
    // side.
    const auto width = x == std::string::npos ? std::nullopt : parseInteger(text.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : parseInteger(text.substr(x + 1));
    // The limits are tested on the parsed values, before the casts to int.
    if (!width || !height || *width < 1 || *height < 1 || *width > maxLayerSide ||
        *height > maxLayerSide) {
        throw usageError(
            fmt::format("--size takes WIDTHxHEIGHT with each side from 1 to {}, not \"{}\"",
                        maxLayerSide, shortText(text)));
    }
    return {static_cast<int>(*width), static_cast<int>(*height)};
}

// Splits at the first dash: "10-20" gives 10 and 20, while "5" uses the same text for both ends
// and selects one frame or moment. A leading minus leaves the first text empty; for frames
// parseWhole then refuses it.
FrameSelection parseFrameRange(const std::string& text, FrameSelection::Unit unit) {
    const bool frames = unit == FrameSelection::Unit::frames;
    const auto dash = text.find('-');
    const std::string firstText = text.substr(0, dash);
    const std::string lastText = dash == std::string::npos ? firstText : text.substr(dash + 1);
    FrameSelection selection{unit};
    bool valid = false;
    if (frames) {
        bool firstTooLarge = false, lastTooLarge = false;
        const auto first = parseWhole(firstText, firstTooLarge);
        const auto last = parseWhole(lastText, lastTooLarge);
        // Overflow gets its own message, ahead of the general one, because the syntax of such a
        // number is correct.
        if (firstTooLarge || lastTooLarge) {
            throw usageError(
                fmt::format("--frames: frame {} is past the largest number 64 bits hold",
                            shortText(firstTooLarge ? firstText : lastText)));
        }
        valid = first && last && *last >= *first;
        // Only the pair that belongs to the unit is set; a reader must look at the unit to know
        // which pair counts.
        if (valid) selection.firstFrame = *first, selection.lastFrame = *last;
    } else {
        const auto first = parseNumber(firstText);
        const auto last = parseNumber(lastText);
        valid = first && last && *first >= 0 && *last >= *first;
        if (valid) selection.firstSecond = *first, selection.lastSecond = *last;
    }
    if (!valid) {
        throw usageError(
            frames ? fmt::format("--frames takes FRAME or FIRST-LAST (frame numbers from 0, "
                                 "FIRST <= LAST), not \"{}\"",
                                 shortText(text))
                   : fmt::format("--time takes SECONDS or START-END (seconds from 0, "
                                 "START <= END), not \"{}\"",
                                 shortText(text)));
    }
    return selection;
}

// The last '@' may introduce the opacity: "cat@50" gives "cat" at 50, "me@home@25" gives "me@home"
// at 25, and "me@home" stays whole at 100.
MaskSetting parseMask(const std::string& text) {
    MaskSetting mask{text, 100.0};
    const auto at = text.rfind('@');
    if (at != std::string::npos) {
        // A text after the last '@' that is no number belongs to the prompt itself.
        if (const auto opacity = parseNumber(text.substr(at + 1))) {
            // A number outside the range is an error and is not put back into the prompt, so
            // "cat@150" is refused.
            if (*opacity < 0 || *opacity > 100) {
                throw usageError(
                    fmt::format("--mask opacity is a percentage from 0 to 100, not \"{}\"",
                                shortText(text.substr(at + 1))));
            }
            mask = {text.substr(0, at), *opacity};
        }
    }
    // Catches an empty argument as well as "@50", whose name is empty once the opacity is cut off.
    if (mask.name.empty())
        throw usageError(fmt::format("--mask needs a text, not \"{}\"", shortText(text)));
    return mask;
}

Command parseArguments(const std::vector<std::string>& args) {
    // Help wins over version and over any error elsewhere, since every argument is scanned before
    // a command is parsed. The scan ignores position, so "--out --help" also asks for help.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") return HelpRequest{};
    }
    for (const auto& arg : args) {
        if (arg == "--version") return VersionRequest{};
    }
    // Must come before args[0] is read; the scans above are harmless on an empty list.
    if (args.empty()) {
        throw usageError(
            "missing command: velmora render [OPTIONS] or velmora params [--mode MODE] (see "
            "velmora --help)");
    }
    if (args[0] == "render") return parseRender(args);
    if (args[0] == "params") return parseParams(args);
    throw usageError(fmt::format(
        "unknown command \"{}\": the commands are render and params (see velmora --help)",
        shortText(args[0])));
}

}  // namespace quarn::cli
