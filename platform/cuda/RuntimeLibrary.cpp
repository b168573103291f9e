/*
 * Opens a shared library with dlopen under the first name that loads, and finds its symbols with
 * dlsym.
 */
#include "platform/cuda/RuntimeLibrary.h"

#include <dlfcn.h>

namespace quarn {

RuntimeLibrary::RuntimeLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
    }
}

void* RuntimeLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace quarn
