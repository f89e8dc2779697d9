#include "platform/process.h"

#include "platform/utf8.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return {};
            // A name of the way there may hold what a path text cannot carry as it is.
            return slash == 0 ? "/" : utf8::pathText(path.substr(0, slash));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string workingDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return home;
}

std::string winePrefix() {
    if (std::string prefix = environment("WINEPREFIX"); !prefix.empty())
        return prefix;
    const std::string home = homeDirectory();
    if (home.empty())
        return {};
    return home == "/" ? "/.wine" : home + "/.wine";
}

MappingContext currentMappingContext() {
    return {workingDirectory(), winePrefix(), homeDirectory()};
}

} // namespace quelvara::platform
