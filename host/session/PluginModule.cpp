/*
 * Opens a module with dlopen, finds its entry function and wraps both in a shared object whose
 * destructor closes the module.
 */
#include "host/session/PluginModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <stdexcept>

namespace quarn::host {

std::shared_ptr<PluginModule> PluginModule::open(const std::string& path) {
    char resolved[PATH_MAX];
    // When the path cannot be resolved it goes to dlopen as given, which then supplies the reason
    // for a failure.
    const std::string absolute = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    // RTLD_NOW makes unresolved functions fail here rather than in the middle of a command.
    void* handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw std::runtime_error("cannot load the plug-in " + absolute + ": " + (reason ? reason : "unknown reason"));
    }
    void* symbol = dlsym(handle, PF_EffectMainName);
    if (!symbol) {
        // No PluginModule owns the handle yet, so it is closed by hand.
        dlclose(handle);
        throw std::runtime_error("the plug-in " + absolute + " exports no " + PF_EffectMainName);
    }
    return std::shared_ptr<PluginModule>(
        new PluginModule(handle, reinterpret_cast<PF_EffectMainFunc>(symbol), absolute));
}

PluginModule::PluginModule(void* handle, PF_EffectMainFunc entry, std::string path)
    : handle_(handle), entry_(entry), path_(std::move(path)) {}

PluginModule::~PluginModule() { dlclose(handle_); }

}  // namespace quarn::host
