#include "addons/operations.h"

namespace quelvara::addons {

namespace {

// A base text and a catalogue literal are joined as they are: the literal brings its own
// leading backslash, and a base that ends in one (a drive root) gives two in a row.
std::string join(const std::string& base, std::string_view literal) {
    std::string path = base;
    path += literal;
    return path;
}

Failure failed(Failure::Action action, std::string source, std::string path, Problem problem) {
    return {action,
            std::move(source),
            std::move(path),
            std::move(problem.reason),
            problem.cause,
            std::move(problem.about),
            problem.inSource,
            problem.code,
            std::move(problem.systemWords)};
}

// The files of one press, between the services' marks of its beginning and its end.
template <typename PerFile>
void forEachTickedFile(const AddonGroup& group, const Selection& ticks, FileServices& files,
                       PerFile&& perFile) {
    const struct Press {
        FileServices& files;
        explicit Press(FileServices& services) : files(services) { files.pressBegins(); }
        ~Press() { files.pressEnds(); }
        Press(const Press&) = delete;
        Press& operator=(const Press&) = delete;
    } press(files);
    for (std::size_t index = 0; index < group.options.size(); ++index) {
        if (ticks(index) != Tick::Ticked)
            continue;
        for (const FileMapping& mapping : group.options[index].files)
            perFile(mapping);
    }
}

} // namespace

Failures install(const AddonGroup& group, const Selection& ticks, const Locations& where,
                 FileServices& files) {
    Failures failures;
    forEachTickedFile(group, ticks, files, [&](const FileMapping& m) {
        std::string source = join(where.packDirectory(), m.source);
        std::string target = join(where.gameDirectory(), m.target);
        if (Error error = files.copyFile(source, target))
            failures.push_back(failed(Failure::Action::Copy, std::move(source), std::move(target),
                                      std::move(*error)));
    });
    return failures;
}

Failures uninstall(const AddonGroup& group, const Selection& ticks, const Locations& where,
                   FileServices& files) {
    Failures failures;
    forEachTickedFile(group, ticks, files, [&](const FileMapping& m) {
        std::string probed = join(where.gameDirectory(), m.target);
        Existence existence = files.fileExists(probed);
        if (existence.error) {
            failures.push_back(
                failed(Failure::Action::Check, {}, std::move(probed), std::move(*existence.error)));
            return;
        }
        if (!existence.exists)
            return;
        std::string doomed = join(where.gameDirectory(), m.target);
        if (Error error = files.deleteFile(doomed))
            failures.push_back(
                failed(Failure::Action::Delete, {}, std::move(doomed), std::move(*error)));
    });
    return failures;
}

std::string describe(const Failure& failure) {
    switch (failure.action) {
    case Failure::Action::Copy:
        return "Could not copy " + failure.source + " to " + failure.path + ": " + failure.reason;
    case Failure::Action::Check:
        return "Could not look for " + failure.path + ": " + failure.reason;
    case Failure::Action::Delete:
        return "Could not delete " + failure.path + ": " + failure.reason;
    }
    return failure.reason;
}

} // namespace quelvara::addons
