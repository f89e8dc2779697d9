// Path texts as install and uninstall build them, a base text the player typed joined with a
// catalogue literal, fed to the path mapping and the file services on a small tree of their own.
//
// An input is "<base>\n<literal>"; without a line break the whole input is the base and the
// literal is a catalogue target picked by the input's length. Every text is parsed; the disk
// is only asked inside the tree:
// - the tree lies eight empty directories deep in its own temporary directory, and a text with
//   more than eight ".." names is only parsed, so that no lookup climbs out of it (every link
//   in the tree leads to a directory inside it);
// - a text from the top of the file system is looked up from the top of the tree instead;
// - relative texts start at the tree's top, which is also the working directory, and drive
//   letters go through the tree's own Wine prefix;
// - the only files written are copies into the tree's scratch directory, removed again.
// Any broken rule aborts, which the fuzzer reports with the input that did it.

#include "addons/catalogue.h"
#include "platform/posixpaths.h"
#include "platform/systemfiles.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace addons = quelvara::addons;
namespace platform = quelvara::platform;
using Outcome = platform::Resolution::Outcome;

constexpr int depth = 8; // empty directories above the tree, and the most ".." names looked up

std::string top;  // the temporary directory that holds everything
std::string area; // the tree itself
std::vector<std::string_view> literals;

[[noreturn]] void broken(const char* rule, const std::string& text) {
    std::fprintf(stderr, "broken rule: %s\ntext (%zu bytes): ", rule, text.size());
    for (const unsigned char c : text)
        std::fprintf(stderr, c >= 0x20 && c < 0x7f && c != '\\' ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

void require(bool holds, const char* rule, const std::string& text) {
    if (!holds)
        broken(rule, text);
}

void put(const std::string& rel, const std::string& content, mode_t mode = 0644) {
    std::ofstream(area + "/" + rel, std::ios::binary) << content;
    chmod((area + "/" + rel).c_str(), mode);
}
void dir(const std::string& rel) {
    std::filesystem::create_directories(area + "/" + rel);
}
void link(const std::string& rel, const std::string& target) {
    if (symlink(target.c_str(), (area + "/" + rel).c_str()) != 0)
        std::perror(rel.c_str());
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool inside(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return true; // gone or never there: nothing was looked up beyond it
    const std::string resolved = real;
    std::free(real);
    return resolved == top || resolved.rfind(top + "/", 0) == 0;
}

std::vector<std::string> scratch() {
    std::vector<std::string> names;
    if (DIR* d = opendir((area + "/scratch").c_str())) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The tree: case-variants of files and directories, names in other scripts, not in UTF-8 and
// holding a backslash,
// a read-only file, a fifo, links of every kind, a pack, and a Wine prefix with four drives
// (one leads nowhere, one to a file).
void makeTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/quelvara-fuzz-XXXXXX";
    if (!mkdtemp(base.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    char* real = realpath(base.c_str(), nullptr);
    top = real;
    std::free(real);
    area = top;
    for (int i = 0; i < depth; ++i)
        area += "/p";
    dir("game/Sub/deep");
    put("game/disp.bm2", "disp");
    put("game/DISP.BM2", "DISP");
    put("game/Rocket.BM2", "rocket");
    put("game/flag.bm2", "flag", 0444);
    put("game/Sub/deep/x", "x");
    dir("game/icons.bm2");
    link("game/repel.bm2", "disp.bm2");
    link("game/prizes.bm2", "nowhere");
    link("game/loop", "loop");
    link("game/up", "..");
    link("game/Sub/back", "../../game");
    mkfifo((area + "/game/pipe.wa2").c_str(), 0644);
    // Names a path text carries bytes of, each beside a private character that ends in the
    // same byte, and a name of the bytes of a carried byte's own form.
    for (const char* name :
         {"SubSpace", "subspace", "SUBSPACE", "Caf\xc3\xa9", "CAF\xc3\x89",
          "\xe6\xb8\xb8\xe6\x88\x8f", "\xff\xfe", "blank ", " ", "g\x80", "g\xff", "g\xee\xbe\x80",
          "g\xee\xbf\xbf", "g\xed\xb2\x80", "back\\slash"}) {
        dir(name);
        put(std::string(name) + "/disp.bm2", name);
    }
    for (const auto& group : addons::catalogue)
        for (const auto& option : group.options)
            for (const auto& mapping : option.files) {
                std::string rel = "pack" + std::string(mapping.source);
                std::replace(rel.begin(), rel.end(), '\\', '/');
                dir(std::filesystem::path(rel).parent_path().string());
                put(rel, "pack" + std::string(mapping.source));
                literals.push_back(mapping.target);
            }
    dir("prefix/dosdevices");
    dir("prefix/drive_c/Games/SubSpace");
    put("prefix/drive_c/Games/SubSpace/disp.bm2", "wine disp");
    link("prefix/dosdevices/c:", "../drive_c");
    link("prefix/dosdevices/d:", "../nowhere");
    link("prefix/dosdevices/f:", "../drive_c/Games/SubSpace/disp.bm2");
    link("prefix/dosdevices/z:", "../..");
    dir("scratch");
    if (chdir(area.c_str()) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    });
}

// The parser's own rules: names are non-empty and hold no separator, a drive only when the text
// starts with one, and the names written out again parse to the same path.
void checkParse(const std::string& text) {
    const platform::ParsedPath parsed = platform::parsePath(text);
    if (parsed.error) {
        require(parsed.path.components.empty(), "a refused text has no names", text);
        return;
    }
    const platform::PathText& path = parsed.path;
    for (const std::string& name : path.components) {
        require(!name.empty(), "no empty name", text);
        require(name.find_first_of("\\/") == std::string::npos, "no separator in a name", text);
        require(platform::utf8::nativeName(name).size() <= 255, "no name longer than NAME_MAX",
                text);
    }
    const bool drive = text.size() >= 2 && text[1] == ':' &&
                       ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
    require((path.kind == platform::PathText::Kind::Drive) == drive, "drive only from X:", text);
    if (drive)
        require(path.drive == (text[0] | 0x20), "drive letter in lower case", text);
    if (!drive && !text.empty() && (text[0] == '\\' || text[0] == '/'))
        require(path.kind == platform::PathText::Kind::Absolute, "a separator starts at the top",
                text);
    std::string again;
    if (path.kind == platform::PathText::Kind::Drive)
        again = std::string(1, path.drive) + ":";
    if (path.kind == platform::PathText::Kind::Home)
        again = "~";
    for (std::size_t i = 0; i < path.components.size(); ++i)
        again += (i > 0 || path.kind != platform::PathText::Kind::Relative ? "\\" : "") +
                 path.components[i];
    if (path.kind == platform::PathText::Kind::Absolute && path.components.empty())
        again = "\\";
    if (again.size() < 4096) {
        const platform::ParsedPath reparsed = platform::parsePath(again);
        require(!reparsed.error && reparsed.path == path, "names written out parse the same", text);
    }
}

void checkDisk(const std::string& text) {
    const platform::MappingContext context{area, area + "/prefix"};
    platform::NameFinder finder;
    const platform::Resolution where = platform::resolve(text, context, finder);
    // The entry looked at by its native path, where the system takes that path as a whole, else
    // (dots can make it longer than the text) in the directory the resolution holds open.
    const bool whole = where.native.size() < 4096;
    const auto entry = [&](struct stat& s, bool follow) {
        if (whole)
            return (follow ? stat(where.native.c_str(), &s) : lstat(where.native.c_str(), &s)) == 0;
        return fstatat(where.at.get(), where.name.c_str(), &s, follow ? 0 : AT_SYMLINK_NOFOLLOW) ==
               0;
    };
    switch (where.outcome) {
    case Outcome::Found: {
        struct stat s;
        require(entry(s, false), "a found name exists", text);
        require(!where.name.empty() && where.name.find('/') == std::string::npos,
                "a found name is one name", text);
        // The text the directory list would make of what was found leads back to it alone.
        if (whole) {
            platform::NameFinder again;
            const platform::Resolution back =
                platform::resolve(platform::utf8::pathText(where.native), context, again);
            require(back.outcome == Outcome::Found && back.native == where.native,
                    "a found name's own text leads to it", text);
        }
        break;
    }
    case Outcome::Absent: {
        struct stat s;
        require(!entry(s, false) && errno == ENOENT, "an absent name is absent", text);
        require((whole ? stat(where.directory.c_str(), &s) : fstat(where.at.get(), &s)) == 0 &&
                    S_ISDIR(s.st_mode),
                "an absent name's directory exists", text);
        break;
    }
    case Outcome::Directory: {
        struct stat s;
        require((whole ? stat(where.native.c_str(), &s) : fstat(where.at.get(), &s)) == 0 &&
                    S_ISDIR(s.st_mode),
                "a directory outcome is a directory", text);
        break;
    }
    case Outcome::MissingDirectory:
        require(!where.native.empty(), "a missing directory is named", text);
        break;
    case Outcome::Failed:
        require(!where.error.empty(), "a failure says why", text);
        break;
    }
    if (!where.directory.empty())
        require(inside(where.directory), "lookups stay inside the tree", text);

    platform::SystemFileServices files(context);
    const addons::Existence existence = files.fileExists(text);
    if (where.outcome == Outcome::Failed)
        require(existence.error.has_value(), "an unmappable text is an error", text);
    if (existence.exists) {
        struct stat s;
        require(where.outcome == Outcome::Found && entry(s, true) && S_ISREG(s.st_mode),
                "only an ordinary file exists", text);
    }

    // The text as the source of a copy into the scratch directory.
    if (!files.copyFile(text, "scratch\\out")) {
        require(existence.exists, "only an existing file is copied", text);
        require(
            read(area + "/scratch/out") ==
                read(whole ? where.native : platform::procPath(where.at.get()) + "/" + where.name),
            "the copy is exact", text);
        require(!files.deleteFile("SCRATCH\\OUT"), "the copy can be deleted", text);
    }
    require(scratch().empty(), "nothing left in scratch after a copy from the text", text);
}

// A relative text as a target inside the scratch directory.
void checkTarget(const std::string& text) {
    const platform::MappingContext context{area, area + "/prefix"};
    platform::SystemFileServices files(context);
    const std::string target = "scratch\\" + text;
    if (!files.copyFile("pack\\queladdon\\Disp.bm2", target)) {
        const addons::Existence existence = files.fileExists(target);
        require(existence.exists && !existence.error, "a written target exists", text);
        require(!files.deleteFile(target), "a written target can be deleted", text);
    }
    require(scratch().empty(), "nothing left in scratch after a copy to the text", text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string base = input.substr(0, cut);
    const std::string literal = cut == std::string::npos
                                    ? std::string(literals[size % literals.size()])
                                    : input.substr(cut + 1);
    const std::string text = base + literal;
    checkParse(text);
    checkParse(base);

    const platform::ParsedPath parsed = platform::parsePath(text);
    if (parsed.error) {
        platform::NameFinder finder;
        const auto where = platform::resolve(text, {area, area + "/prefix"}, finder);
        require(where.outcome == Outcome::Failed && where.error == *parsed.error,
                "a refused text fails with the parser's reason", text);
        return 0;
    }
    const auto& names = parsed.path.components;
    if (std::count(names.begin(), names.end(), "..") > depth)
        return 0;
    // From the top of the file system means from the top of the tree here.
    const bool fromTop = parsed.path.kind == platform::PathText::Kind::Absolute;
    checkDisk(fromTop ? area + text : text);
    if (parsed.path.kind == platform::PathText::Kind::Relative &&
        std::count(names.begin(), names.end(), "..") == 0)
        checkTarget(text);
    return 0;
}
