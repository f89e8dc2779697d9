#pragma once
// A handle of the system's that this program owns: closed when it goes, or earlier by close(),
// which tells whether the close worked.

#include <utility>

#include <windows.h>

namespace quelvara::platform::windows {

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (valid())
                CloseHandle(handle_);
            handle_ = other.release();
        }
        return *this;
    }
    ~Handle() {
        if (valid())
            CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    // Closes now and tells whether the close worked: a late write error shows up here.
    bool close() { return CloseHandle(release()) != 0; }

private:
    HANDLE handle_;
};

} // namespace quelvara::platform::windows
