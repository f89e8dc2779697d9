#pragma once
// An open file descriptor of the POSIX file services, closed with the object, or with the last
// of the objects that share it.

#include <memory>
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

// A descriptor that several holders use, such as a directory that every file of one press looks
// at; closed with the last of them.
class SharedDescriptor {
public:
    SharedDescriptor() = default;
    explicit SharedDescriptor(Descriptor fd) : fd_(std::make_shared<Descriptor>(std::move(fd))) {}

    int get() const { return fd_ ? fd_->get() : -1; }
    explicit operator bool() const { return fd_ && *fd_; }

private:
    std::shared_ptr<const Descriptor> fd_;
};

} // namespace quelvara::platform
