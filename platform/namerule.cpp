#include "platform/namerule.h"

#include "platform/utf8.h"

#include <algorithm>
#include <iterator>

namespace quelvara::platform {

namespace {

// Unicode's simple case folding as one table for every system, so that names compare and sort
// alike on all of them whatever the player's locale or the system's own case tables say.
struct FoldRun {
    char32_t first;
    char32_t last;
    long delta;
    char32_t stride;
};
constexpr FoldRun foldRuns[] = {
#include "platform/casefolding.inc"
};

char32_t fold(char32_t c) {
    const auto after =
        std::upper_bound(std::begin(foldRuns), std::end(foldRuns), c,
                         [](char32_t x, const FoldRun& run) { return x < run.first; });
    if (after == std::begin(foldRuns))
        return c;
    const FoldRun& run = *std::prev(after);
    if (c > run.last || (c - run.first) % run.stride != 0)
        return c;
    return static_cast<char32_t>(static_cast<long>(c) + run.delta);
}

bool validCharacter(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::string foldName(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            key += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++i;
            continue;
        }
        char32_t c;
        if (const std::size_t length = utf8::decode(name, i, c)) {
            const char32_t folded = fold(c);
            utf8::encode(validCharacter(folded) ? folded : c, key);
            i += length;
        } else {
            key += static_cast<char>(lead); // not UTF-8: the byte stands for itself
            ++i;
        }
    }
    return key;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    return foldName(a) == foldName(b);
}

} // namespace quelvara::platform
