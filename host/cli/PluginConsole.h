#pragma once
#include <cstdio>

namespace quarn::cli {

// The plug-in and the libraries it loads write their own log lines to standard output and
// standard error. While this object lives, those lines go nowhere (or, when shown, all to
// standard error, so that standard output stays the program's), and the program writes its
// own output through out() and err(), which stay the original streams.
class PluginConsole {
public:
    explicit PluginConsole(bool showPluginOutput);
    ~PluginConsole();
    PluginConsole(const PluginConsole&) = delete;
    PluginConsole& operator=(const PluginConsole&) = delete;

    std::FILE* out() const { return out_; }
    std::FILE* err() const { return err_; }

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
    std::FILE* out_ = stdout;
    std::FILE* err_ = stderr;
};

}  // namespace quarn::cli
