#pragma once
#include <memory>
#include <string>

#include "platform/hostapi/EntryPoint.h"

namespace quarn::host {

// A plug-in module loaded with dlopen; closed when the last owner lets go.
class PluginModule {
public:
    // Throws std::runtime_error naming the file and the loader's reason when the module cannot
    // be loaded or exports no EffectMain.
    static std::shared_ptr<PluginModule> open(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    PF_EffectMainFunc entry() const { return entry_; }
    // The absolute path of the file.
    const std::string& path() const { return path_; }

private:
    PluginModule(void* handle, PF_EffectMainFunc entry, std::string path);

    void* handle_;
    PF_EffectMainFunc entry_;
    std::string path_;
};

}  // namespace quarn::host
