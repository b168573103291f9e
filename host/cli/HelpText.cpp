/*
 * Holds the program's whole manual as one constant text, which runCli prints on standard output
 * for a help request before it returns exitSuccess. Nothing in it is computed: defaults, ids,
 * ranges and exit codes are typed in, so a change to the code behind one of them leaves the text
 * as it was until it is edited as well. The exit statuses at its end restate the constants of
 * CliError.h, the numbered patterns restate the forms framePath fills in, and the quoted "did you
 * mean" is the wording didYouMean produces.
 */
#include "host/cli/HelpText.h"

namespace quarn::cli {

// The pointer is to a string literal, which lives as long as the program: the caller must not free
// it and need not copy it, and the call neither allocates nor fails. runCli passes the text as an
// argument to "{}" and not as the format itself, so a brace added to the text would print as it
// stands instead of being read as a replacement field. runCli adds no line break either, so the
// text has to keep the one at its end, or a shell prompt would follow on the last line.
const char* helpText() {
    // In a raw literal, quotes and backslashes need no escape, and the line breaks and spaces
    // typed here are what the user sees. It ends at the first closing parenthesis directly
    // followed by a double quote, so the text must not contain that pair; a quote before the
    // parenthesis, as after "did you mean ...", is fine. The text starts right behind the opening
    // parenthesis, which avoids a blank first line. The id formulas and the examples must agree:
    // 14+10n for n = 1, 2, 3 gives the 24, 34 and 44 listed under --param NAME=VALUE.
    return R"(velmora - renders frames of the Velmora effect through the stand-in host

Usage:
  velmora render [OPTIONS]
  velmora params [--mode MODE] [--param ID=VALUE ...] [--host NAME] [--plugin PATH]
  velmora --help | --version

The plug-in is loaded, set up and driven the way a host drives it: Global Setup, Params Setup,
Sequence Setup, Update Params UI, then per frame Smart Pre-Render and Smart Render (After
Effects) or Render (Premiere Pro), and the set-down commands at the end. Every option that
takes a value takes it as --option VALUE or --option=VALUE.

Options of render:
  --mode MODE          "Generative", "Neural Transition", "Frame Interpolation" or
                       "Text-to-Image" (any case), or its number 1 to 4. Default: the
                       plug-in's default (Generative).
  --param ID=VALUE     Sets the parameter with this id (repeatable; later ones win). VALUE is
                       in the parameter's own units: popups 1-based (or a choice's name),
                       sliders integers, float sliders decimals (1041=0.25), percent sliders
                       0 to 100 (an optional %), angles in degrees, checkboxes 0 or 1. Values
                       are checked against the ranges the plug-in declared.
  --param NAME=VALUE   The same by the parameter's name (any case), where the plug-in shows
                       one parameter of that name once every setting is applied (the names
                       are resolved again after the plug-in updates what it shows, until
                       they stand for what they stood for): Resolution=Medium,
                       "Noise Seed=12". A name shown more than once is refused with its ids
                       ("Class" after "Number of Classes=3": 24, 34, 44); a mistyped name or
                       choice gets the closest one ("did you mean ...").
  --size WxH           Size of the effect layer (transparent black). Default: 1920x1080.
  --input FILE         An image as the effect layer's pixels; its size is the layer's size.
                       A numbered pattern (clip/a-####.png or clip/a-%04d.png) is an image
                       sequence: frame n of the render shows file n.
  --layer ID=FILE      An image or an image sequence for the layer parameter with this id
                       (repeatable).
  --layer NAME=FILE    The same by the layer parameter's name, as --param takes names:
                       Noise=FILE after "Noise Type=Custom Layer".
  --start N            The file number of frame 0 in the image sequences. Default: 0, or
                       without --frames and --time the first sequence's first file.
                       Every file the frames need must be a regular file before anything
                       renders.
  --depth 8|16|32      Bits per channel of every world (32 is float). Default: 8.
  --mask TEXT[@OP]     Adds a mask named TEXT to the effect layer, with opacity OP percent
                       (default 100). Text-to-Image uses the visible masks' names as prompts.
  --frames A[-B]       Renders frame A, or frames A to B (numbers from 0). Default: 0, or
                       with an image sequence the frames its files cover (to a gap).
  --time S[-E]         Renders the frame at S seconds, or those from S to E seconds (30
                       frames a second).
  --host NAME          aftereffects (default) or premiere.
  --out FILE           The file to write; with several frames a numbered pattern
                       (out/frame-####.png or out/frame-%04d.png). Missing folders are made.
                       Default: velmora.png. .png: 8-bit renders as 8-bit PNGs, 16 and 32-bit
                       renders as 16-bit PNGs; .exr (OpenEXR) and .tif: 32-bit float, of a
                       32-bit render. The alpha channel is kept.
  --plugin PATH        The plug-in module. Default: plugin/Velmora.quarnplugin in the build
                       folder, found from this program's own location. The model files
                       (<key>.bin) are read from the module's folder.
  --threads N          LibTorch's threads for the models, the host's (at most 8) for
                       filling and reading worlds, and OpenEXR's for .exr files.
                       Default: LibTorch's own choice.
  --verbose            Shows the plug-in's own log lines (on standard error). They are
                       hidden otherwise; the plug-in's log file keeps them either way.
  --quiet              Shows no progress, no summary and no list of the files written; the
                       plug-in's messages, warnings and errors stay.
  -h, --help           Shows this text.
  --version            Shows the program's version.

Options of params (--mode, --param, --host, --plugin and --verbose as for render): lists
every parameter the plug-in declares at Params Setup, in order, with its id, name, kind,
default and the values it takes; with --mode or --param only those the plug-in shows once the
settings are applied.

Images read: PNG, JPEG, TIFF, OpenEXR and the other formats OpenCV decodes, 8 or 16 bits or
float, with or without alpha. A 32-bit render takes float files' values outside 0 to 1 as they
are; the plug-in clamps what it computes from to 0..1, so they reach the output only where a
frame passes one picture through unchanged (see the README).

Some parameter ids of Velmora (velmora params lists them all):
  every mode     1036 Mode (Generative|Neural Transition|Frame Interpolation|Text-to-Image)
                 14 Use Superresolution
  Generative     1023 Number of Classes; input n (n = 1, 2, ...): 14+10n Class,
                 15+10n Influence (24 and 25 for input 1, 34 and 35 for input 2, ...)
                 1024 Resolution (Low|Medium|High)   11 Variety (percent)   1031 Normalize
                 1032 Noise Seed   1028 Noise Offset (degrees)
                 1029 Scaling (Inside|Outside|Fit)
                 1030 Interpolation (Nearest|Bilinear|Bicubic)
  Neural         1040 Number of Input Layers; input n: 16+10n Layer, 17+10n Influence
  Transition     (26 and 27 for input 1, 36 and 37 for input 2, ...)
                 1038 Latent Detail Noise (percent)   1039 Interpolation (Smooth|Blocky)
  Frame          1042, 1043 layers "0" and "1"   1041 Timestep Interpolation (0 to 1)
  Interpolation
  Text-to-Image  the masks (--mask) are the prompts   1050 Variety (percent)
                 1044 Automatic Keying   1032 Noise Seed   1029 Scaling
  A wrong id or value is refused with the parameter's name and the values it takes.

Exit status: 0 when every frame was written; 1 when the render failed (the plug-in's message
and the failed command are printed, or the frame and the file that failed); 2 when the command
line is wrong (before any frame renders).
)";
}

}  // namespace quarn::cli
