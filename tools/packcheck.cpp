#include "tools/packcheck.h"

#include "addons/catalogue.h"
#include "platform/namerule.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <ostream>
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Finding{Trouble::Unreadable, name, std::generic_category().message(errno)};
    const int first = std::fgetc(file);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0)
        return Finding{Trouble::Unreadable, name, std::generic_category().message(error)};
    if (first == EOF)
        return Finding{Trouble::Empty, name, {}};
    return std::nullopt;
}

// Finds `name` among `listed`: the spelling to use, and what the search had to say.
std::optional<std::string> look(const std::vector<std::string>& listed, const std::string& shown,
                                std::string_view name, std::vector<Finding>& out) {
    const std::vector<std::string> found = matches(listed, name);
    if (found.empty()) {
        out.push_back({Trouble::Missing, shown, {}});
        return std::nullopt;
    }
    if (found.size() > 1) {
        std::string spellings;
        for (const auto& spelling : found)
            spellings += (spellings.empty() ? "" : ", ") + spelling;
        out.push_back({Trouble::TwoSpellings, shown, spellings});
    } else if (found.front() != name) {
        out.push_back({Trouble::OtherCase, shown, found.front()});
    }
    return found.front();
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
    case Trouble::Unused:
        return "unused";
    }
    return "?";
}

std::string line(const Finding& finding) {
    std::string out = label(finding.trouble);
    out.resize(15, ' ');
    out += finding.name;
    switch (finding.trouble) {
    case Trouble::OtherCase:
        out += "  (spelt " + finding.detail + "; the program takes it, but spell it as shown)";
        break;
    case Trouble::TwoSpellings:
        out += "  (" + finding.detail + ": keep one)";
        break;
    case Trouble::NotAFile:
    case Trouble::Unreadable:
        out += "  (" + finding.detail + ")";
        break;
    case Trouble::Missing:
    case Trouble::Empty:
    case Trouble::Unused:
        break;
    }
    return out;
}

constexpr std::string_view treeBegin = "<!-- pack-tree:begin -->\n";
constexpr std::string_view treeEnd = "<!-- pack-tree:end -->\n";

} // namespace

bool needsFixing(Trouble trouble) {
    return trouble != Trouble::OtherCase && trouble != Trouble::Unused;
}

std::vector<Finding> checkPack(const fs::path& pack) {
    std::vector<Finding> out, unused;
    const std::vector<std::string> top = entries(pack);
    for (const auto& folder : folders()) {
        const std::string folderName(folder.name);
        const auto spelt = look(top, folderName, folder.name, out);
        fs::path directory;
        if (spelt) {
            std::error_code failed;
            if (fs::is_directory(pack / diskPath(*spelt), failed))
                directory = pack / diskPath(*spelt);
            else
                out.push_back({Trouble::NotAFile, folderName, "not a folder"});
        }
        const std::vector<std::string> listed =
            directory.empty() ? std::vector<std::string>() : entries(directory);
        for (const auto file : folder.files) {
            const std::string shown = folderName + "/" + std::string(file);
            if (const auto name = look(listed, shown, file, out))
                if (auto fault = unfit(directory / diskPath(*name), shown))
                    out.push_back(std::move(*fault));
        }
        for (const auto& entry : listed)
            if (std::none_of(folder.files.begin(), folder.files.end(),
                             [&](std::string_view file) { return sameName(entry, file); }))
                unused.push_back(
                    {Trouble::Unused, std::string(folderName).append("/").append(entry), {}});
    }
    std::sort(unused.begin(), unused.end(),
              [](const Finding& a, const Finding& b) { return a.name < b.name; });
    out.insert(out.end(), unused.begin(), unused.end());
    return out;
}

int reportPack(const fs::path& pack, std::ostream& out) {
    std::error_code failed;
    if (!fs::is_directory(pack, failed)) {
        out << "quelvara-packcheck: " << text(pack) << " is not a directory\n";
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
    out << "quelvara-packcheck: " << text(pack) << ": " << files << " pack files; ";
    if (fix == 0 && notes == 0)
        out << "all present, readable and spelt as the add-ons name them\n";
    else
        out << fix << " to fix, " << notes << " to know of"
            << (fix == 0 ? "; ready to release\n" : "\n");
    return fix == 0 ? 0 : 1;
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

bool writeTree(std::string& readme) {
    const auto begin = readme.find(treeBegin);
    const auto end = readme.find(treeEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return false;
    const auto from = begin + treeBegin.size();
    readme.replace(from, end - from, "```text\n" + packTree() + "```\n");
    return true;
}

} // namespace quelvara::tools
