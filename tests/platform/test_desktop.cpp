// Where the program finds no session bus it names one that is not there, so that the toolkit's
// screen-reader bridge does not have a bus started that outlives the program; where the bus
// library would find the user's bus, screen readers keep it.

#include "platform/desktop.h"

#include "fixture.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A listening Unix socket at `path`, as the user's bus is; closed (the name stays) on return.
void socketAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    REQUIRE(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    REQUIRE(path.size() < sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    CHECK(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    ::close(fd);
}

void setOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

TEST_CASE("a session bus is left unstarted only where none can be found") {
    enum class Runtime { None, Empty, Socket, File };
    struct Case {
        const char* name;
        std::optional<std::string> address;
        Runtime runtime;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"an address in the environment", "unix:path=/run/bus", Runtime::None,
         "unix:path=/run/bus"},
        {"an empty address is the bus library's to judge", "", Runtime::None, ""},
        {"no address and no runtime directory", std::nullopt, Runtime::None, "disabled:"},
        {"no address, a runtime directory without a bus", std::nullopt, Runtime::Empty,
         "disabled:"},
        {"no address, the user bus's socket", std::nullopt, Runtime::Socket, std::nullopt},
        {"no address, a plain file where the socket would be", std::nullopt, Runtime::File,
         "disabled:"},
    };
    const std::optional<std::string> savedAddress =
        std::getenv("DBUS_SESSION_BUS_ADDRESS")
            ? std::optional<std::string>(std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            : std::nullopt;
    const std::optional<std::string> savedRuntime =
        std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR"))
                                       : std::nullopt;
    for (const auto& c : cases) {
        SUBCASE(c.name) {
            const Tree runtime;
            if (c.runtime == Runtime::Socket)
                socketAt(runtime.at("bus"));
            if (c.runtime == Runtime::File)
                runtime.file("bus");
            setOrUnset("XDG_RUNTIME_DIR", c.runtime == Runtime::None
                                              ? std::nullopt
                                              : std::optional<std::string>(runtime.root()));
            setOrUnset("DBUS_SESSION_BUS_ADDRESS", c.address);

            quelvara::platform::leaveSessionBusUnstarted();
            const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            CHECK(bool(now) == c.expected.has_value());
            if (now && c.expected)
                CHECK(std::string(now) == *c.expected);
        }
    }
    setOrUnset("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    setOrUnset("XDG_RUNTIME_DIR", savedRuntime);
}
