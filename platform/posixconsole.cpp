#include "platform/console.h"

#include <cstdio>
#include <system_error>

namespace quelvara::platform {

std::vector<std::string> consoleArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void consoleWrite(std::string_view text, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::filesystem::path programFolder() {
    std::error_code failed;
    return std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
}

std::filesystem::path literalPath(const std::filesystem::path& path) {
    return path;
}

// A terminal outlives the programs started in it.
void holdOwnConsole() {}

} // namespace quelvara::platform
