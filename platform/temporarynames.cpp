#include "platform/temporarynames.h"

#include <algorithm>

namespace quelvara::platform {

namespace {

constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

std::string newTemporaryName(std::mt19937_64& random) {
    std::string name(temporaryPrefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i)
        name += letters[random() % letters.size()];
    return name.append(temporaryEnding);
}

bool isTemporaryName(std::string_view name) {
    if (name.size() != temporaryNameLength ||
        name.substr(0, temporaryPrefix.size()) != temporaryPrefix ||
        name.substr(name.size() - temporaryEnding.size()) != temporaryEnding)
        return false;
    const std::string_view part = name.substr(temporaryPrefix.size(), temporaryRandomLength);
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return letters.find(c) != std::string_view::npos; });
}

} // namespace quelvara::platform
