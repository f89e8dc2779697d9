#include "tools/packcheck.h"

#include "addons/catalogue.h"
#include "platform/console.h"
#include "platform/namerule.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <system_error>

namespace quelvara::tools {

namespace {

namespace fs = std::filesystem;
using addons::catalogue;
using platform::sameName;

std::string text(const fs::path& path) {
    const std::u8string bytes = path.u8string();
    return {bytes.begin(), bytes.end()};
}
fs::path diskPath(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

// The catalogue's pack folders in its order, each with its files' names, each name once.
struct Folder {
    std::string_view name;
    std::vector<std::string_view> files;
};

std::vector<Folder> folders() {
    std::vector<Folder> out;
    for (const auto& group : catalogue) {
        auto folder = std::find_if(out.begin(), out.end(),
                                   [&](const Folder& f) { return f.name == group.packFolder; });
        if (folder == out.end())
            folder = out.insert(out.end(), Folder{group.packFolder, {}});
        for (const auto& option : group.options)
            for (const auto& file : option.files) {
                // "\queladdon\Disp.bm2": the name follows the folder's own backslash.
                const std::string_view name = file.source.substr(file.source.rfind('\\') + 1);
                if (std::find(folder->files.begin(), folder->files.end(), name) ==
                    folder->files.end())
                    folder->files.push_back(name);
            }
    }
    return out;
}

// A directory's entry names in byte order; an empty list if it cannot be listed.
std::vector<std::string> entries(const fs::path& directory) {
    std::vector<std::string> out;
    std::error_code failed;
    for (fs::directory_iterator it(directory, failed), end; !failed && it != end;
         it.increment(failed))
        out.push_back(text(it->path().filename()));
    std::sort(out.begin(), out.end());
    return out;
}

// The entries that the program would take for `name`: the exact spelling first.
std::vector<std::string> matches(const std::vector<std::string>& listed, std::string_view name) {
    std::vector<std::string> out;
    for (const auto& entry : listed)
        if (sameName(entry, name))
            out.insert(entry == name ? out.begin() : out.end(), entry);
    return out;
}

// Characters that take no room on screen or look like a blank: controls, no-break and other
// spaces, joiners, marks of direction, the byte order mark.
bool invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0xa0) || c == 0xad || c == 0x34f || c == 0x61c ||
           c == 0x115f || c == 0x1160 || c == 0x180e || (c >= 0x2000 && c <= 0x200f) ||
           (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) || c == 0x3000 ||
           c == 0x3164 || c == 0xfeff || c == 0xffa0 || (c >= 0xfff0 && c <= 0xfff8);
}

// What keeps an entry from being the catalogue's `name` when it is that name but for blanks or
// dots at its ends, or invisible characters: "ends in a blank" and the like; nothing when it
// is not such a near miss.
std::optional<std::string> nearMiss(std::string_view entry, std::string_view name) {
    std::string kept;
    bool hidden = false;
    for (std::size_t at = 0; at < entry.size();) {
        char32_t c = 0;
        const std::size_t length = platform::utf8::decode(entry, at, c);
        if (length == 0) {
            kept += entry[at++];
            continue;
        }
        if (c == ' ' || !invisible(c))
            kept.append(entry.substr(at, length));
        else
            hidden = true;
        at += length;
    }
    const std::size_t first = kept.find_first_not_of(' ');
    const std::size_t last = kept.find_last_not_of(". ");
    if (first == std::string::npos || last == std::string::npos ||
        !sameName(std::string_view(kept).substr(first, last + 1 - first), name))
        return std::nullopt;
    if (entry.ends_with(' '))
        return "ends in a blank";
    if (entry.ends_with('.'))
        return "ends in a dot";
    if (entry.starts_with(' '))
        return "begins with a blank";
    if (hidden)
        return "holds an invisible character";
    if (kept.ends_with(' ') || kept.ends_with('.'))
        return "ends in a blank or a dot";
    return std::nullopt;
}

// What, if anything, makes the entry at `path` unfit as a pack file.
std::optional<Finding> unfit(const fs::path& path, const std::string& name) {
    std::error_code failed;
    const fs::file_status status = fs::status(path, failed);
    if (failed && failed != std::errc::no_such_file_or_directory)
        return Finding{Trouble::Unreadable, name, failed.message()};
    if (status.type() == fs::file_type::not_found)
        return Finding{Trouble::NotAFile, name, "a link to nothing"};
    if (status.type() == fs::file_type::directory)
        return Finding{Trouble::NotAFile, name, "a directory"};
    if (status.type() != fs::file_type::regular)
        return Finding{Trouble::NotAFile, name, "not an ordinary file"};
    // Opening and reading one byte is what a copy needs first; a size alone tells neither.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Finding{Trouble::Unreadable, name,
                       std::generic_category().message(errno != 0 ? errno : EACCES)};
    if (file.get() == std::char_traits<char>::eof())
        return file.bad() ? Finding{Trouble::Unreadable, name,
                                    std::make_error_code(std::errc::io_error).message()}
                          : Finding{Trouble::Empty, name, {}};
    return std::nullopt;
}

const char* label(Trouble trouble) {
    switch (trouble) {
    case Trouble::Missing:
        return "missing";
    case Trouble::OtherCase:
        return "other case";
    case Trouble::TwoSpellings:
        return "two spellings";
    case Trouble::NotAFile:
        return "not a file";
    case Trouble::Empty:
        return "empty";
    case Trouble::Unreadable:
        return "unreadable";
    case Trouble::Misspelt:
        return "misspelt";
    case Trouble::Misplaced:
        return "misplaced";
    case Trouble::LeftOut:
        return "left out";
    }
    return "?";
}

// A name in a pack folder, as the report shows it: with the system's own separator, so that it
// reads as the squad's file manager or console spells it.
std::string shownName(std::string name) {
    std::replace(name.begin(), name.end(), '/', char(fs::path::preferred_separator));
    return quotedName(name);
}

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
std::string leafOf(const std::string& name) {
    return name.substr(name.rfind('/') + 1);
}

std::string line(const Finding& finding) {
    std::string out = label(finding.trouble);
    out.resize(15, ' ');
    const std::string name = shownName(finding.name);
    switch (finding.trouble) {
    case Trouble::OtherCase:
        return out + name + " is spelt " + quotedName(finding.detail) +
               ": the program takes it, but spell it as shown";
    case Trouble::TwoSpellings:
        return out + name + " is there as " + finding.detail +
               ": which one a game would read is chance; keep the one spelt as shown";
    case Trouble::NotAFile:
    case Trouble::Unreadable:
        return out + name + ": " + finding.detail;
    case Trouble::Misspelt:
        return out + shownName(folderOf(finding.name) + finding.detail) + " " +
               nearMiss(finding.detail, leafOf(finding.name)).value_or("is misspelt") +
               ": rename it to " + quotedName(leafOf(finding.name));
    case Trouble::Misplaced:
        return out + shownName(finding.detail) + " is " + name + ": move it back";
    case Trouble::LeftOut:
        return out + name + ": " + finding.detail + " no add-on uses";
    case Trouble::Missing:
    case Trouble::Empty:
        break;
    }
    return out + name;
}

// The whole survey: the findings, and where each catalogue file lies.
struct Survey {
    std::vector<Finding> findings;
    std::vector<PackFile> files;
};

// One pack folder as found: where it lies, and its entries.
struct Found {
    fs::path directory;
    std::vector<std::string> listed;
    std::set<std::string> taken; // entries that stand for a catalogue file, here or elsewhere
};

std::string kind(const fs::path& path) {
    std::error_code failed;
    const fs::file_status status = fs::symlink_status(path, failed);
    if (status.type() == fs::file_type::symlink)
        return "a link";
    if (status.type() == fs::file_type::directory)
        return "a folder";
    if (status.type() == fs::file_type::regular)
        return "a file";
    return "an entry";
}

Survey survey(const fs::path& given) {
    Survey out;
    const fs::path pack = platform::literalPath(given);
    const std::vector<Folder> wanted = folders();
    const std::vector<std::string> top = entries(pack);
    std::vector<Found> found(wanted.size());
    // The folders first, so that a file found in the wrong one can be told.
    for (std::size_t f = 0; f < wanted.size(); ++f) {
        const std::string name(wanted[f].name);
        const std::vector<std::string> spelt = matches(top, name);
        std::optional<std::string> folder;
        if (spelt.empty()) {
            for (const auto& entry : top)
                if (nearMiss(entry, name) && !folder) {
                    out.findings.push_back({Trouble::Misspelt, name, entry});
                    folder = entry;
                }
            if (!folder)
                out.findings.push_back({Trouble::Missing, name, {}});
        } else {
            folder = spelt.front();
            if (spelt.size() > 1) {
                std::string all;
                for (const auto& spelling : spelt)
                    all += (all.empty() ? "" : " and ") + quotedName(spelling);
                out.findings.push_back({Trouble::TwoSpellings, name, all});
            } else if (spelt.front() != name) {
                out.findings.push_back({Trouble::OtherCase, name, spelt.front()});
            }
        }
        if (!folder)
            continue;
        std::error_code failed;
        if (!fs::is_directory(pack / diskPath(*folder), failed)) {
            out.findings.push_back({Trouble::NotAFile, name, "not a folder"});
            continue;
        }
        found[f].directory = pack / diskPath(*folder);
        found[f].listed = entries(found[f].directory);
    }
    const auto needed = [&](std::size_t f, const std::string& entry) {
        return std::any_of(wanted[f].files.begin(), wanted[f].files.end(),
                           [&](std::string_view file) { return sameName(entry, file); });
    };
    // A file missing from its folder that lies in another, where that folder does not need it
    // or has it twice, once spelt as this folder's file: "shipaddon/Prizes.bm2" moved into
    // queladdon beside its "prizes.bm2".
    const auto misplaced = [&](std::size_t f, std::string_view file) -> std::optional<Finding> {
        for (std::size_t g = 0; g < wanted.size(); ++g) {
            if (g == f)
                continue;
            const std::vector<std::string> there = matches(found[g].listed, file);
            for (const auto& entry : there) {
                if (found[g].taken.contains(entry))
                    continue;
                // Where that folder needs the name itself, only a second spelling, spelt
                // exactly as this file and as none of that folder's own, is this file.
                if (needed(g, entry) &&
                    (there.size() < 2 || entry != file ||
                     std::any_of(wanted[g].files.begin(), wanted[g].files.end(),
                                 [&](std::string_view own) { return own == entry; })))
                    continue;
                found[g].taken.insert(entry);
                return Finding{Trouble::Misplaced,
                               std::string(wanted[f].name) + "/" + std::string(file),
                               std::string(wanted[g].name) + "/" + entry};
            }
        }
        return std::nullopt;
    };
    std::vector<std::vector<std::optional<Finding>>> moved(wanted.size());
    for (std::size_t f = 0; f < wanted.size(); ++f)
        for (const auto file : wanted[f].files)
            moved[f].push_back(!found[f].directory.empty() && matches(found[f].listed, file).empty()
                                   ? misplaced(f, file)
                                   : std::nullopt);
    for (std::size_t f = 0; f < wanted.size(); ++f) {
        const std::string folderName(wanted[f].name);
        for (std::size_t i = 0; i < wanted[f].files.size(); ++i) {
            const std::string_view file = wanted[f].files[i];
            const std::string shown = folderName + "/" + std::string(file);
            if (moved[f][i]) {
                out.findings.push_back(*moved[f][i]);
                continue;
            }
            std::vector<std::string> spelt;
            for (auto& entry : matches(found[f].listed, file))
                if (!found[f].taken.contains(entry))
                    spelt.push_back(entry);
            if (spelt.empty()) {
                std::optional<Finding> near;
                for (const auto& entry : found[f].listed)
                    if (!near && !found[f].taken.contains(entry) && !needed(f, entry) &&
                        nearMiss(entry, file)) {
                        near = Finding{Trouble::Misspelt, shown, entry};
                        found[f].taken.insert(entry);
                    }
                out.findings.push_back(near ? *near : Finding{Trouble::Missing, shown, {}});
                continue;
            }
            for (const auto& entry : spelt)
                found[f].taken.insert(entry);
            if (spelt.size() > 1) {
                std::string all;
                for (const auto& spelling : spelt)
                    all += (all.empty() ? "" : " and ") + quotedName(spelling);
                out.findings.push_back({Trouble::TwoSpellings, shown, all});
                continue;
            }
            if (spelt.front() != file)
                out.findings.push_back({Trouble::OtherCase, shown, spelt.front()});
            const fs::path path = found[f].directory / diskPath(spelt.front());
            if (auto fault = unfit(path, shown))
                out.findings.push_back(std::move(*fault));
            else
                out.files.push_back({shown, path});
        }
    }
    std::vector<Finding> left;
    for (std::size_t f = 0; f < wanted.size(); ++f)
        for (const auto& entry : found[f].listed)
            if (!found[f].taken.contains(entry))
                left.push_back({Trouble::LeftOut, std::string(wanted[f].name) + "/" + entry,
                                kind(found[f].directory / diskPath(entry))});
    std::sort(left.begin(), left.end(),
              [](const Finding& a, const Finding& b) { return a.name < b.name; });
    out.findings.insert(out.findings.end(), left.begin(), left.end());
    return out;
}

} // namespace

bool needsFixing(Trouble trouble) {
    return trouble != Trouble::OtherCase && trouble != Trouble::LeftOut;
}

std::vector<Finding> checkPack(const fs::path& pack) {
    return survey(pack).findings;
}

std::vector<PackFile> packFiles(const fs::path& pack) {
    Survey found = survey(pack);
    if (std::any_of(found.findings.begin(), found.findings.end(),
                    [](const Finding& f) { return needsFixing(f.trouble); }))
        return {};
    return std::move(found.files);
}

int reportPack(const fs::path& pack, const std::string& shown, std::ostream& out) {
    std::error_code failed;
    if (!fs::is_directory(pack, failed)) {
        out << "quelvara-packcheck: " << quotedName(shown) << " is not a folder\n";
        return 1;
    }
    std::size_t files = 0;
    for (const auto& folder : folders())
        files += folder.files.size();
    const std::vector<Finding> findings = checkPack(pack);
    std::size_t fix = 0;
    for (const auto& finding : findings) {
        out << line(finding) << "\n";
        fix += needsFixing(finding.trouble) ? 1 : 0;
    }
    const std::size_t notes = findings.size() - fix;
    out << "quelvara-packcheck: " << quotedName(shown) << ": " << files << " pack files; ";
    if (fix == 0 && notes == 0)
        out << "all present, readable and spelt as the add-ons name them\n";
    else
        out << fix << " to fix, " << notes << " to know of"
            << (fix == 0 ? "; ready to release\n" : "\n");
    return fix == 0 ? 0 : 1;
}

std::string quotedName(const std::string& name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        const std::size_t length = platform::utf8::decode(name, at, c);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(name[at++]);
            out += std::string("<0x") + hex[byte >> 4] + hex[byte & 15] + ">";
            continue;
        }
        if (c != ' ' && invisible(c)) {
            out += "<U+";
            for (int shift = c > 0xffff ? 20 : 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 15];
            out += ">";
        } else {
            out.append(name, at, length);
        }
        at += length;
    }
    return out + "\"";
}

std::string packTree() {
    std::string out = "PACKDIR/\n"
                      "    quelvara-addons.exe   the program (Linux: quelvara-addons)\n";
    for (const auto& folder : folders()) {
        out += "    " + std::string(folder.name) + "/\n";
        for (const auto file : folder.files)
            out += "        " + std::string(file) + "\n";
    }
    return out;
}

} // namespace quelvara::tools
