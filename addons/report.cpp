#include "addons/report.h"

#include <algorithm>

namespace quelvara::addons {

namespace {

// What a group of failures has in common. A cause the service gave without naming its
// directory, or one that makes no sense on its side of a copy, tells no more than the reason.
struct Key {
    Cause cause;
    bool inSource;
    std::string about;
    bool operator==(const Key&) const = default;
};

Key keyOf(const Failure& f) {
    const bool named = f.cause != Cause::Other && !f.about.empty();
    const bool sensible = f.cause != Cause::MissingFile || f.inSource;
    if (!named || !sensible)
        return {Cause::Other, false, {}};
    return {f.cause, f.inSource, f.about};
}

// The catalogue literal's name at the end of a path text that the operations built: every
// literal starts with a backslash, so the name is what follows the last one.
std::string lastName(const std::string& path) {
    const std::size_t at = path.find_last_of('\\');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string itemOf(const Failure& f, const Key& key) {
    if (key.cause == Cause::Other)
        return f.reason;
    return lastName(key.inSource ? f.source : f.path);
}

std::string count(std::size_t n, Operation operation) {
    const char* done = operation == Operation::Install ? "installed" : "uninstalled";
    if (n == 1)
        return std::string("1 file was not ") + done;
    return std::to_string(n) + " files were not " + done;
}

Trouble describe(const Key& key, std::size_t n, Operation operation) {
    const std::string again = operation == Operation::Install ? ", then press Install again."
                                                              : ", then press UnInstall again.";
    const std::string cost = count(n, operation);
    const std::string& at = key.about;
    switch (key.cause) {
    case Cause::MissingDirectory:
        if (key.inSource)
            return {
                "The add-on pack is incomplete: " + at + " does not exist. " + cost + ".", {}, {}};
        return {"The game directory was not found: " + at + " does not exist. " + cost + ".",
                "To choose another game directory, end the program and start it again.",
                {}};
    case Cause::MissingFile:
        return {"The add-on pack is incomplete: files are missing from " + at + ". " + cost + ".",
                {},
                {}};
    case Cause::ReadOnlyFile:
        return {
            "Files in " + at + " are read-only: " + cost + ".", "Make them writable" + again, {}};
    case Cause::ReadOnlyDirectory:
        return {"The directory " + at + " may not be changed: " + cost + ".",
                "Make it writable" + again,
                {}};
    case Cause::NoSpace:
        return {
            "The disk that holds " + at + " is full: " + cost + ".", "Make room on it" + again, {}};
    case Cause::Other:
        break;
    }
    return {cost + (n == 1 ? ", for this reason:" : ", for these reasons:"), {}, {}, true};
}

} // namespace

Report report(Operation operation, const Failures& failures) {
    std::vector<std::pair<Key, std::vector<std::string>>> groups;
    for (const Failure& f : failures) {
        const Key key = keyOf(f);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const auto& g) { return g.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, {}});
        group->second.push_back(itemOf(f, key));
    }
    // The reasons without a named cause say the least about what to do: they come last.
    std::stable_partition(groups.begin(), groups.end(),
                          [](const auto& g) { return g.first.cause != Cause::Other; });

    Report out;
    out.title = operation == Operation::Install ? "Install" : "UnInstall";
    for (auto& [key, items] : groups) {
        Trouble trouble = describe(key, items.size(), operation);
        for (std::string& item : items)
            if (std::find(trouble.files.begin(), trouble.files.end(), item) == trouble.files.end())
                trouble.files.push_back(std::move(item));
        out.troubles.push_back(std::move(trouble));
    }
    return out;
}

std::string plainText(const Report& report) {
    std::string text;
    for (const Trouble& trouble : report.troubles) {
        if (!text.empty())
            text += '\n';
        text += trouble.text + '\n';
        if (!trouble.advice.empty())
            text += trouble.advice + '\n';
        if (trouble.withReasons) {
            for (const std::string& file : trouble.files)
                text += "    " + file + '\n';
        } else if (!trouble.files.empty()) {
            std::string names;
            for (const std::string& file : trouble.files)
                names += (names.empty() ? "" : ", ") + file;
            text += "    " + names + '\n';
        }
    }
    return text;
}

} // namespace quelvara::addons
