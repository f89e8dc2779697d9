#include "addons/report.h"

#include "addons/catalogue.h"

#include <algorithm>

namespace quelvara::addons {

namespace {

// What a group of failures has in common. A cause the service gave without naming its
// directory, or one that makes no sense on its side of a copy, tells no more than the reason.
struct Key {
    Cause cause;
    bool inSource;
    std::string about;
    bool untouched = false; // the game directory was the path field's first text
    bool operator==(const Key&) const = default;
};

// Whatever the service made of it, a path under the untouched prompt failed for want of a game
// directory.
bool underPrompt(const Failure& f) {
    const std::string prompt = std::string(untouchedGameDirectory) + '\\';
    return !f.inSource && f.path.compare(0, prompt.size(), prompt) == 0;
}

Key keyOf(const Failure& f) {
    if (underPrompt(f))
        return {Cause::MissingDirectory, false, {}, true};
    const bool named = f.cause != Cause::Other && !f.about.empty();
    // The pack lies beside the program: only the game directory's drive can be missing.
    const bool driveGone = f.cause == Cause::MissingDrive || f.cause == Cause::MissingWinePrefix;
    const bool sensible =
        (f.cause != Cause::MissingFile || f.inSource) && !(driveGone && f.inSource);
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
    if (key.untouched)
        return lastName(f.path);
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

// What the program needs beside it: every group's folder, each once, in the catalogue's order.
std::string packFolders() {
    std::vector<std::string_view> folders;
    for (const AddonGroup& g : catalogue)
        if (std::find(folders.begin(), folders.end(), g.packFolder) == folders.end())
            folders.push_back(g.packFolder);
    std::string out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0)
            out += i + 1 == folders.size() ? " and " : ", ";
        out += std::string(folders[i]);
    }
    return out;
}

Trouble describe(const Key& key, std::size_t n, Operation operation) {
    const char* button = operation == Operation::Install ? "Install" : "UnInstall";
    const std::string again = std::string(", then press ") + button + " again.";
    const std::string cost = count(n, operation);
    const std::string& at = key.about;
    const std::string choose =
        "To choose another game directory, end the program and start it again.";
    const std::string wholePack = "Get the whole pack from your squad. This program must lie in "
                                  "the pack's directory, beside the folders " +
                                  packFolders() + ".";
    if (key.untouched)
        return {"No game directory was chosen: the path field still read \"" +
                    std::string(untouchedGameDirectory) + "\". " + cost + ".",
                std::string("End the program, start it again and choose the directory of "
                            "Subspace, then press ") +
                    button + ".",
                {}};
    switch (key.cause) {
    case Cause::MissingDirectory:
        if (key.inSource)
            return {"The add-on pack is incomplete: " + at + " does not exist. " + cost + ".",
                    wholePack,
                    {}};
        return {"The game directory was not found: " + at + " does not exist. " + cost + ".",
                choose,
                {}};
    case Cause::MissingFile:
        return {"The add-on pack is incomplete: files are missing from " + at + ". " + cost + ".",
                wholePack,
                {}};
    case Cause::MissingDrive:
        return {"The game directory is on the drive " + at + ", which does not exist. " + cost +
                    ".",
                choose,
                {}};
    case Cause::MissingWinePrefix:
        return {"The game directory is on a drive of the Wine prefix " + at +
                    ", which does not exist. " + cost + ".",
                "To use another Wine prefix, start the program with WINEPREFIX set to it. " +
                    choose,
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
