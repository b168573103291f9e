#pragma once
#include <initializer_list>

namespace quarn {

// A shared library opened by the first of several names that loads; it stays open for the rest of
// the process. Missing libraries and symbols are not errors: symbol() answers null.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(std::initializer_list<const char*> names);
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace quarn
