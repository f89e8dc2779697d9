#include "platform/posixnamefinder.h"

#include "platform/namerule.h"
#include "platform/posixdescriptor.h"
#include "platform/temporarynames.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool asciiOnly(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// FNV-1a over a name's key (foldName). An ASCII name's key is its lower-case spelling, so it
// is hashed in one pass without building the key.
std::uint32_t hashName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            hash = 2166136261u;
            for (const char k : foldName(name))
                hash = (hash ^ static_cast<unsigned char>(k)) * 16777619u;
            return hash;
        }
        hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 16777619u;
    }
    return hash;
}

// Whether `name` has `key` (foldName of the name looked for) under the name rule.
bool hasKey(std::string_view name, std::string_view key) {
    if (!asciiOnly(name))
        return foldName(name) == key;
    if (name.size() != key.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerAscii(name[i]) != key[i])
            return false;
    return true;
}

// The name with the case of every ASCII letter turned over; the name itself when it has none.
std::string flipped(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

} // namespace

// The names of one directory as read at one time: every name once in `names`, found by the
// hash of its key under the name rule (open addressing), so that reading a large directory
// costs one string append and one table slot a name.
struct NameFinder::Index {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    timespec seen{}; // when the times above were read
    struct Entry {
        std::uint32_t offset;
        std::uint32_t hash;
        std::uint16_t length; // NAME_MAX bytes at most
        bool gone;
    };
    std::string names; // each name followed by a NUL
    std::vector<Entry> entries;
    std::vector<std::uint32_t> slots; // entry number + 1, 0 for a free slot; a power of two long
    std::size_t live = 0;
    // Slots taken, by live names and by names gone since the last rebuild alike: a probe ends
    // only at a free slot, so these must leave some.
    std::size_t used = 0;
    std::vector<std::string> leftovers;

    std::string_view name(const Entry& e) const { return {names.data() + e.offset, e.length}; }

    // Whether the names are still the directory's: its times are the ones they were read or
    // last brought up to date at, and those times can tell a later change at all. A file system
    // that keeps no directory times (FAT's top directory) cannot; one that keeps whole seconds
    // (FAT, exFAT through FUSE) can only once the second of the time kept had passed when it
    // was looked at.
    bool current(const struct stat& status) const {
        if (!sameTime(modified, status.st_mtim) || !sameTime(changed, status.st_ctim))
            return false;
        if (modified.tv_nsec != 0 || changed.tv_nsec != 0)
            return true;
        if (modified.tv_sec == 0 && changed.tv_sec == 0)
            return false;
        return seen.tv_sec - std::max(modified.tv_sec, changed.tv_sec) > 2;
    }
    void stamp(const struct stat& status) {
        device = status.st_dev;
        inode = status.st_ino;
        modified = status.st_mtim;
        changed = status.st_ctim;
        clock_gettime(CLOCK_REALTIME, &seen);
    }

    void place(std::uint32_t number) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = entries[number].hash & mask;; at = (at + 1) & mask)
            if (slots[at] == 0) {
                slots[at] = number + 1;
                return;
            }
    }
    // Room for `room` names at most three quarters full: a small table stays in the cache.
    void rebuild(std::size_t room) {
        std::size_t size = 16;
        while (3 * size < 4 * room)
            size *= 2;
        slots.assign(size, 0);
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (!entries[i].gone)
                place(i);
        used = live;
    }
    void add(std::string_view spelled, std::uint32_t hash) {
        // Each named temporary file leaves a gone name behind: those count until a rebuild
        // drops them.
        if (4 * (used + 1) > 3 * slots.size())
            rebuild(2 * (live + 1));
        entries.push_back({static_cast<std::uint32_t>(names.size()), hash,
                           static_cast<std::uint16_t>(spelled.size()), false});
        names.append(spelled);
        names.push_back('\0');
        ++live;
        ++used;
        place(static_cast<std::uint32_t>(entries.size() - 1));
    }

    // Calls `each` for every live entry whose hash is `hash`.
    template <typename Each> void probe(std::uint32_t hash, Each&& each) {
        if (slots.empty())
            return;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask) {
            Entry& e = entries[slots[at] - 1];
            if (!e.gone && e.hash == hash)
                each(e);
        }
    }

    // `wanted` itself when listed, else the smallest spelling in byte order that the name
    // rule matches with it.
    std::optional<std::string> lookup(const std::string& wanted) {
        const std::string key = foldName(wanted);
        std::optional<std::string_view> best;
        bool exact = false;
        probe(hashName(wanted), [&](const Entry& e) {
            const std::string_view spelled = name(e);
            if (exact)
                return;
            if (spelled == wanted) {
                exact = true;
                best = spelled;
            } else if ((!best || spelled < *best) && hasKey(spelled, key)) {
                best = spelled;
            }
        });
        if (!best)
            return std::nullopt;
        return std::string(*best);
    }

    std::vector<std::string> variants(const std::string& wanted) {
        const std::string key = foldName(wanted);
        std::vector<const Entry*> found;
        probe(hashName(wanted), [&](const Entry& e) {
            if (hasKey(name(e), key))
                found.push_back(&e);
        });
        // Entries are added in the order the directory listed them.
        std::sort(found.begin(), found.end(),
                  [](const Entry* a, const Entry* b) { return a->offset < b->offset; });
        std::vector<std::string> out;
        out.reserve(found.size());
        for (const Entry* e : found)
            out.emplace_back(name(*e));
        return out;
    }

    void note(const std::string& spelled, bool present) {
        const std::uint32_t hash = hashName(spelled);
        Entry* listed = nullptr;
        probe(hash, [&](Entry& e) {
            if (name(e) == spelled)
                listed = &e;
        });
        if (present && !listed) {
            add(spelled, hash);
        } else if (!present && listed) {
            listed->gone = true;
            --live;
        }
    }
};

NameFinder::NameFinder() = default;
NameFinder::~NameFinder() = default;

NameFinder::Index* NameFinder::known(const struct stat& status) {
    auto it = std::find_if(indexes_.begin(), indexes_.end(), [&](const Index& index) {
        return index.device == status.st_dev && index.inode == status.st_ino;
    });
    if (it == indexes_.end())
        return nullptr;
    indexes_.splice(indexes_.begin(), indexes_, it);
    return &indexes_.front();
}

NameFinder::Index* NameFinder::current(int directory, const struct stat& status, int& error) {
    if (Index* index = known(status)) {
        if (index->current(status))
            return index;
        indexes_.pop_front();
    }

    Descriptor reading(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat now;
    if (!reading || fstat(reading.get(), &now) != 0) {
        error = errno;
        return nullptr;
    }
    Index index;
    // The times from before the reading: a change while it reads shows as one at the next look.
    index.stamp(now);
    const auto hint = static_cast<std::size_t>(std::max<off_t>(now.st_size, 0));
    index.names.reserve(hint);
    // An entry takes some 30 bytes of a directory's size on the common file systems.
    index.entries.reserve(hint / 30);
    index.rebuild(hint / 30);
    std::vector<char> buffer(std::size_t{64} << 10);
    for (;;) {
        const ssize_t got = getdents64(reading.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return nullptr;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (name[0] == '.' && isTemporaryName(name))
                index.leftovers.emplace_back(name);
            index.add(name, hashName(name));
        }
    }
    ++scans_;
    indexes_.push_front(std::move(index));
    if (indexes_.size() > kept)
        indexes_.pop_back();
    return &indexes_.front();
}

bool NameFinder::foldsCase(int directory, const struct stat& status, const std::string& name) {
    for (const Exact& f : exact_)
        if (f.device == status.st_dev && f.inode == status.st_ino)
            return false;
    const std::string other = flipped(name);
    if (other == name)
        return true; // nothing to tell by; the directory's own listing answers
    struct stat found;
    if (fstatat(directory, other.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return true; // the same file (its number need not tell), or a variant: ask the listing
    // The name is there as written and not in the other case: this directory matches names
    // exactly, in all of it and for good.
    if (exact_.size() >= 64)
        exact_.erase(exact_.begin());
    exact_.push_back({status.st_dev, status.st_ino});
    return false;
}

NameFinder::Found NameFinder::find(int directory, const std::string& name, struct stat& status,
                                   bool anyMatch) {
    // Where the directory's names are kept and still current, they answer at once.
    if (!anyMatch) {
        if (fstat(directory, &status) != 0)
            return {std::nullopt, errno};
        if (Index* index = known(status); index && index->current(status))
            return {index->lookup(name), 0};
    }
    struct stat entry;
    const bool asWritten = fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    if (!asWritten && errno != ENOENT)
        return {std::nullopt, errno};
    if (asWritten && anyMatch)
        return {name, 0};
    if (anyMatch && fstat(directory, &status) != 0)
        return {std::nullopt, errno};
    // Where the file system itself matches names regardless of case, finding the name as
    // written says nothing of how the directory spells it.
    if (asWritten && !foldsCase(directory, status, name))
        return {name, 0};
    int error = 0;
    Index* index = current(directory, status, error);
    if (!index)
        return asWritten ? Found{name, 0} : Found{std::nullopt, error};
    if (std::optional<std::string> spelled = index->lookup(name))
        return {std::move(spelled), 0};
    // Not in the names read: made by another program since, or not there.
    return asWritten ? Found{name, 0} : Found{std::nullopt, 0};
}

void NameFinder::changing(int directory) {
    struct stat status;
    if (fstat(directory, &status) != 0) {
        indexes_.clear();
        return;
    }
    if (Index* index = known(status); index && !index->current(status))
        indexes_.pop_front();
}

void NameFinder::changed(int directory, const std::string& name, bool present) {
    struct stat status;
    if (fstat(directory, &status) != 0)
        return;
    Index* index = known(status);
    if (!index)
        return; // never read, or forgotten by changing(): the next lookup reads it afresh
    index->stamp(status);
    index->note(name, present);
}

void NameFinder::renamed(int directory, const std::string& from, const std::string& name) {
    struct stat status;
    if (fstat(directory, &status) != 0)
        return;
    Index* index = known(status);
    if (!index)
        return;
    index->stamp(status);
    index->note(from, false);
    index->note(name, true);
}

NameFinder::Index* NameFinder::current(int directory, int& error) {
    struct stat status;
    if (fstat(directory, &status) != 0) {
        error = errno;
        return nullptr;
    }
    return current(directory, status, error);
}

std::vector<std::string> NameFinder::variants(int directory, const std::string& name, int& error) {
    Index* index = current(directory, error);
    return index ? index->variants(name) : std::vector<std::string>();
}

std::vector<std::string> NameFinder::leftovers(int directory, int& error) {
    Index* index = current(directory, error);
    return index ? std::exchange(index->leftovers, {}) : std::vector<std::string>();
}

} // namespace quelvara::platform
