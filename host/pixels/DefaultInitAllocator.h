#pragma once
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace quarn::host {

// std::allocator, except that a value made without arguments (vector::resize, vector(n)) is left
// uninitialised: a picture whose every value is written next is then written once, and the pages
// of a fresh frame are first touched by the threads that fill them. Values given one are as ever.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    using std::allocator<T>::allocator;

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace quarn::host
