#include "platform/systemfiles.h"

#include "platform/posixattributes.h"
#include "platform/posixcopy.h"
#include "platform/posixfailures.h"
#include "platform/posixpaths.h"
#include "platform/posixtemporary.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

using Outcome = Resolution::Outcome;

} // namespace

struct SystemFileServices::State {
    State(MappingContext mapping, bool unnamed)
        : context(std::move(mapping)), temporaries(finder, unnamed) {}

    MappingContext context;
    NameFinder finder;
    // Within a press, the game directory it looks at for every file; empty between presses.
    bool pressing = false;
    KeptDirectory kept;
    KeptDirectory* game() { return pressing ? &kept : nullptr; }

    TemporaryFiles temporaries;
    Copier copier;

    // The other case variants of the name `at` found, which are that name to the game as well:
    // under Wine it opens whichever its directory lists first. Directories are no file of that
    // name; hidden and system files stay unless `hiddenToo`. Refused when one of them may not
    // be removed (read-only), before anything is changed.
    addons::Error variantsOf(const Resolution& at, bool hiddenToo,
                             std::vector<std::string>& others) {
        const int directory = at.at.get();
        int error = 0;
        // An empty result can mean a failed reading as well as no match, so `error` decides.
        std::vector<std::string> names = finder.variants(directory, at.name, error);
        if (error != 0)
            return systemError(at.directory, error);
        for (std::string& name : names) {
            if (name == at.name)
                continue;
            const std::string native = nativeOf(at, name);
            struct stat status;
            if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone meanwhile
                return systemError(native, errno);
            }
            if (S_ISDIR(status.st_mode) || (!hiddenToo && hiddenFromWine(directory, name, native)))
                continue;
            // Only regular files are asked about: for a link, the access check would follow it and
            // judge the file it points to, while the removal takes the link alone.
            if (S_ISREG(status.st_mode))
                if (addons::Error refused = readOnly(directory, name, native, status, at.directory))
                    return refused;
            others.push_back(std::move(name));
        }
        return std::nullopt;
    }

    // Stops at the first failure, leaving the variants after it in place; those before it are
    // already gone. A name that has vanished meanwhile counts as removed.
    addons::Error removeVariants(const Resolution& at, const std::vector<std::string>& others) {
        const int directory = at.at.get();
        for (const std::string& name : others) {
            // Drops a kept listing that is already out of date. Without this, changed() below
            // would stamp the stale listing with the directory's new times, and another program's
            // changes would go unnoticed.
            finder.changing(directory);
            if (unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT)
                return writing(nativeOf(at, name), errno, at.directory);
            finder.changed(directory, name, false);
        }
        return std::nullopt;
    }

    // Avoids a doubled separator at the root: "/" and "a.txt" give "/a.txt", "/games" and "a.txt"
    // give "/games/a.txt".
    static std::string nativeOf(const Resolution& at, const std::string& name) {
        return at.directory.empty() || at.directory.back() != '/' ? at.directory + "/" + name
                                                                  : at.directory + name;
    }
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : SystemFileServices(std::move(context), Temporary::Unnamed) {}

SystemFileServices::SystemFileServices(MappingContext context, Temporary temporary)
    : state_(new State(std::move(context), temporary == Temporary::Unnamed)) {}

SystemFileServices::~SystemFileServices() = default;

void SystemFileServices::pressBegins() {
    state_->pressing = true;
}

void SystemFileServices::pressEnds() {
    state_->pressing = false;
    state_->kept = {};
}

std::size_t SystemFileServices::directoryScans() const {
    return state_->finder.scans();
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    State& state = *state_;
    // Not blocking on a fifo or device of that name: it is refused below.
    constexpr int reading = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // The pack file is only read: spelt as on disk, it opens at once.
    std::string sourceNative;
    Descriptor in;
    struct stat sourceStatus;
    if (std::optional<std::string> written = asWritten(source, state.context)) {
        in = Descriptor(open(written->c_str(), reading));
        if (in && fstat(in.get(), &sourceStatus) == 0 && S_ISREG(sourceStatus.st_mode))
            sourceNative = std::move(*written);
        else
            in = Descriptor();
    }
    if (!in) {
        const Resolution from = resolve(source, state.context, state.finder, Spelling::AnyMatch);
        if (from.outcome != Outcome::Found)
            return inSource(notAFile(from));
        sourceNative = from.native;
        in = Descriptor(openat(from.at.get(), from.name.c_str(), reading));
        if (!in || fstat(in.get(), &sourceStatus) != 0)
            return systemError(from.native, errno);
        if (S_ISDIR(sourceStatus.st_mode))
            return inSource(writing(from.native, EISDIR, from.directory));
        if (!S_ISREG(sourceStatus.st_mode))
            return from.native + ": not an ordinary file";
    }

    const Resolution to =
        resolve(target, state.context, state.finder, Spelling::OnDisk, state.game());
    if (to.outcome != Outcome::Found && to.outcome != Outcome::Absent)
        return notAFile(to);
    state.temporaries.sweep(to);
    Look look;
    std::vector<std::string> others;
    if (to.outcome == Outcome::Found) {
        look = lookAt(to);
        if (!look.refused)
            look.refused = state.variantsOf(to, true, others);
        // An old entry gives way only where entries may go.
        if (!look.refused && appendOnly(to.at.get()))
            look.refused = writing(to.native, EPERM, to.directory);
    }
    if (look.refused)
        return look.refused;

    for (bool again = false;; again = true) {
        int error = 0;
        TemporaryFiles::Temporary temporary =
            state.temporaries.create(to, look.replacing ? 0600 : 0666, error);
        if (!temporary.fd)
            return writing(to.directory, error, to.directory);
        if (again && lseek(in.get(), 0, SEEK_SET) != 0)
            return state.temporaries.discard(to, temporary, systemError(sourceNative, errno));
        if (const CopyError copied = state.copier.copy(
                in.get(), sourceStatus.st_dev, temporary.fd.get(), to.device, sourceStatus.st_size);
            copied.number)
            return state.temporaries.discard(
                to, temporary,
                copied.reading ? addons::Problem(systemError(sourceNative, copied.number))
                               : writing(to.native, copied.number, to.directory));
        if (look.replacing)
            if (addons::Error refused =
                    takeOver(temporary.fd.get(), to.native, to.directory, look.old,
                             state.temporaries.user, state.temporaries.group))
                return state.temporaries.discard(to, temporary, std::move(refused));
        bool refusedName = false;
        addons::Error placed = state.temporaries.place(to, temporary, look, refusedName);
        if (!refusedName)
            return placed ? placed : state.removeVariants(to, others);
        // No way to name an unnamed file here (no /proc, no privilege): a named one, then.
        state.temporaries.linkUnnamed = false;
    }
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const Resolution where =
        resolve(path, state_->context, state_->finder, Spelling::AnyMatch, state_->game());
    if (where.outcome == Outcome::Failed)
        return {false, addons::Problem(where.error, where.cause, where.about)};
    if (where.outcome != Outcome::Found)
        return {false, std::nullopt};
    struct stat status;
    if (fstatat(where.at.get(), where.name.c_str(), &status, 0) != 0) {
        // A link that leads nowhere, or in a circle, is no file.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            return {false, std::nullopt};
        return {false, systemError(where.native, errno)};
    }
    return {S_ISREG(status.st_mode) && !hiddenFromWine(where.at.get(), where.name, where.native),
            std::nullopt};
}

addons::Error SystemFileServices::deleteFile(const std::string& path) {
    State& state = *state_;
    const Resolution where =
        resolve(path, state.context, state.finder, Spelling::OnDisk, state.game());
    if (where.outcome != Outcome::Found)
        return notAFile(where);
    const int directory = where.at.get();
    state.temporaries.sweep(where);
    struct stat status;
    if (fstatat(directory, where.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return systemError(where.native, errno);
    if (S_ISDIR(status.st_mode))
        return writing(where.native, EISDIR, where.directory);
    if (S_ISREG(status.st_mode))
        if (addons::Error refused =
                readOnly(directory, where.name, where.native, status, where.directory))
            return refused;
    std::vector<std::string> others;
    if (addons::Error refused = state.variantsOf(where, false, others))
        return refused;
    state.finder.changing(directory);
    if (unlinkat(directory, where.name.c_str(), 0) != 0)
        return writing(where.native, errno, where.directory);
    state.finder.changed(directory, where.name, false);
    return state.removeVariants(where, others);
}

} // namespace quelvara::platform
