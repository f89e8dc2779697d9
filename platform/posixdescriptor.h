#pragma once
// An open file descriptor of the POSIX file services, closed with the object.

#include <utility>

namespace quelvara::platform {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and tells whether the close worked (0, else errno): a late write error shows
    // up here.
    int close();

private:
    int fd_ = -1;
};

} // namespace quelvara::platform
