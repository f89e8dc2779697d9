#include "addons/report.h"

#include <algorithm>

namespace quelvara::addons {

namespace {

// What a group of failures has in common. A cause the service gave without naming its
// directory, or one that makes no sense on its side of a copy, tells no more than the system's
// number for it, where the service gave one, or else than the reason.
struct Key {
    Cause cause = Cause::Other;
    bool inSource = false;
    std::string about{};
    bool unchosen = false;
    int code = 0;
    bool operator==(const Key&) const = default;
};

// Whatever the service made of it, a path under the path field's first text failed for want of
// a game directory.
bool underPrompt(const Failure& f, std::string_view unchosen) {
    const std::string prompt = std::string(unchosen) + '\\';
    return !unchosen.empty() && !f.inSource && f.path.compare(0, prompt.size(), prompt) == 0;
}

Key keyOf(const Failure& f, std::string_view unchosen) {
    if (underPrompt(f, unchosen))
        return {.cause = Cause::MissingDirectory, .unchosen = true};
    const bool named = f.cause != Cause::Other && !f.about.empty();
    // The pack lies beside the program: only the game directory's drive can be missing.
    const bool driveGone = f.cause == Cause::MissingDrive || f.cause == Cause::MissingWinePrefix;
    const bool sensible =
        (f.cause != Cause::MissingFile || f.inSource) && !(driveGone && f.inSource);
    if (named && sensible)
        return {.cause = f.cause, .inSource = f.inSource, .about = f.about};
    if (f.code != 0)
        return {.inSource = f.inSource, .about = f.about, .code = f.code};
    return {};
}

// The catalogue literal's name at the end of a path text that the operations built: every
// literal starts with a backslash, so the name is what follows the last one.
std::string lastName(const std::string& path) {
    const std::size_t at = path.find_last_of('\\');
    return at == std::string::npos ? path : path.substr(at + 1);
}

bool byReasons(const Key& key) {
    return key.cause == Cause::Other && key.code == 0 && !key.unchosen;
}

std::string itemOf(const Failure& f, const Key& key) {
    if (byReasons(key))
        return f.reason;
    return lastName(key.inSource ? f.source : f.path);
}

// Named causes say most about what to do, then the system's numbers; the reasons alone least.
int rank(const Key& key) {
    if (key.cause != Cause::Other || key.unchosen)
        return 0;
    return key.code != 0 ? 1 : 2;
}

} // namespace

Report report(Operation operation, const Failures& failures, std::string_view unchosen) {
    struct Group {
        Key key;
        std::string systemWords;
        std::vector<std::string> items;
    };
    std::vector<Group> groups;
    for (const Failure& f : failures) {
        Key key = keyOf(f, unchosen);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const Group& g) { return g.key == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {std::move(key), f.systemWords, {}});
        group->items.push_back(itemOf(f, group->key));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return rank(a.key) < rank(b.key); });

    Report out;
    out.operation = operation;
    for (Group& g : groups) {
        Trouble trouble{.cause = g.key.cause,
                        .inSource = g.key.inSource,
                        .unchosen = g.key.unchosen,
                        .about = g.key.about,
                        .code = g.key.code,
                        .systemWords = std::move(g.systemWords),
                        .count = g.items.size(),
                        .files = {},
                        .withReasons = byReasons(g.key)};
        for (std::string& item : g.items)
            if (std::find(trouble.files.begin(), trouble.files.end(), item) == trouble.files.end())
                trouble.files.push_back(std::move(item));
        out.troubles.push_back(std::move(trouble));
    }
    return out;
}

} // namespace quelvara::addons
