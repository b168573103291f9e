#pragma once
#include "host/cli/RenderOptions.h"

namespace quarn::cli {

// `velmora render`: reads the files the command line names, loads the plug-in into the
// stand-in host, runs one session (set-up, one render per frame, set-down) and writes a PNG
// per frame. The plug-in's messages and the progress go to standard error, the written files
// to standard output. Returns the exit code; failures throw CliError.
int runRender(const RenderOptions& options);

}  // namespace quarn::cli
