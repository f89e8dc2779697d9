#include "tools/release.h"

#include "tools/packcheck.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace quelvara::tools {

namespace {

namespace fs = std::filesystem;

// The notes and the licence, as the build found them in tools/notes/ and LICENSE.
#include "tools/notes.inc"

std::string filled(std::string_view note) {
    std::string out(note);
    for (std::size_t at = out.find("@VERSION@"); at != std::string::npos;
         at = out.find("@VERSION@", at))
        out.replace(at, 9, versionText());
    return out;
}

// The Windows archives' texts have CRLF line ends, which Windows 7's Notepad needs.
std::string crlf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string text(const fs::path& path) {
    const std::u8string bytes = path.u8string();
    return {bytes.begin(), bytes.end()};
}

// A whole file read to its end (a size that a file system reports may be short), or nothing.
std::optional<std::string> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

// One archive's file, written beside its place and renamed onto it once whole.
bool writeFile(const fs::path& path, const std::string& bytes, std::ostream& out) {
    fs::path partial = path;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (file.flush() && (file.close(), !file.fail())) {
            std::error_code failed;
            fs::rename(partial, path, failed);
            if (!failed)
                return true;
            out << "quelvara-packcheck: cannot write " << quotedName(text(path)) << ": "
                << failed.message() << "\n";
        } else {
            out << "quelvara-packcheck: cannot write " << quotedName(text(path)) << "\n";
        }
    }
    std::error_code ignored;
    fs::remove(partial, ignored);
    return false;
}

// The files of one archive: names relative to its folder, which the archive holds first.
struct Content {
    std::string folder;
    std::vector<archive::Entry> files;
    std::vector<std::string> folders; // folders inside, each ending in '/'
};

std::vector<archive::Entry> entries(const Content& content) {
    std::vector<archive::Entry> out;
    out.push_back({content.folder + "/", {}, false});
    for (const auto& folder : content.folders)
        out.push_back({content.folder + "/" + folder, {}, false});
    for (const auto& file : content.files)
        out.push_back({content.folder + "/" + file.name, file.content, file.executable});
    std::sort(out.begin(), out.end(),
              [](const archive::Entry& a, const archive::Entry& b) { return a.name < b.name; });
    return out;
}

std::string packed(System system, const Content& content) {
    return system == System::Windows ? archive::zip(entries(content), QUELVARA_RELEASE_TIME)
                                     : archive::tarGz(entries(content), QUELVARA_RELEASE_TIME);
}

// The programs that lie in `kit`: each read whole, or a message for the first that is not.
std::optional<std::vector<archive::Entry>>
programs(const fs::path& kit, const std::vector<std::string>& names, std::ostream& out) {
    std::vector<archive::Entry> found;
    for (const auto& name : names) {
        std::optional<std::string> bytes = readAll(kit / name);
        if (!bytes || bytes->empty()) {
            out << "quelvara-packcheck: the kit holds no " << name << " beside the tool ("
                << quotedName(text(kit)) << "); unpack the whole kit, then run the tool there\n";
            return std::nullopt;
        }
        found.push_back({name, std::move(*bytes), true});
    }
    return found;
}

// Writes the archives and, when `sums` is set, SHA256SUMS over them; all or nothing.
bool writeArchives(const fs::path& outdir,
                   const std::vector<std::pair<std::string, std::string>>& made, bool sums,
                   std::ostream& out) {
    std::error_code failed;
    fs::create_directories(outdir, failed);
    if (failed) {
        out << "quelvara-packcheck: cannot make " << quotedName(text(outdir)) << ": "
            << failed.message() << "\n";
        return false;
    }
    std::string list;
    for (const auto& [name, bytes] : made)
        list += archive::sha256(bytes) + "  " + name + "\n";
    std::vector<fs::path> written;
    bool whole = true;
    for (const auto& [name, bytes] : made) {
        whole = whole && writeFile(outdir / name, bytes, out);
        if (whole)
            written.push_back(outdir / name);
    }
    if (whole && sums) {
        whole = writeFile(outdir / "SHA256SUMS", list, out);
        if (whole)
            written.push_back(outdir / "SHA256SUMS");
    }
    if (!whole) {
        for (const auto& path : written)
            fs::remove(path, failed);
        out << "quelvara-packcheck: nothing was released\n";
        return false;
    }
    for (const auto& [name, bytes] : made)
        out << "quelvara-packcheck: wrote " << quotedName(text(outdir / name)) << " ("
            << (bytes.size() + 1023) / 1024 << " KiB)\n";
    if (sums)
        out << "quelvara-packcheck: wrote " << quotedName(text(outdir / "SHA256SUMS")) << ":\n"
            << list;
    return true;
}

// A note and the licence as one archive carries them.
void addTexts(System system, std::string_view note, Content& content) {
    const auto shaped = [&](std::string_view text) {
        return system == System::Windows ? crlf(text) : std::string(text);
    };
    content.files.push_back({"README.txt", shaped(note), false});
    content.files.push_back({"LICENSE.txt", shaped(licence()), false});
}

bool replaceBetween(std::string& readme, std::string_view marker, const std::string& part) {
    const std::string begin = "<!-- " + std::string(marker) + ":begin -->\n";
    const std::string end = "<!-- " + std::string(marker) + ":end -->\n";
    const auto from = readme.find(begin);
    const auto to = readme.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return false;
    readme.replace(from + begin.size(), to - from - begin.size(), part);
    return true;
}

} // namespace

std::string_view versionText() {
    return QUELVARA_VERSION_TEXT;
}

std::string playersNote(System system) {
    return filled(std::string(notes::playersText) + "\n" +
                  std::string(system == System::Windows ? notes::windowsText : notes::linuxText));
}
std::string squadNote() {
    return filled(notes::squadText);
}
std::string licence() {
    return std::string(notes::licenceText);
}

std::string playersArchive(System system) {
    return "quelvara-addons-" + std::string(versionText()) +
           (system == System::Windows ? "-windows-x64.zip" : "-linux-x86_64.tar.gz");
}
std::string kitArchive(System system) {
    return "quelvara-addons-" + std::string(versionText()) +
           (system == System::Windows ? "-squad-kit.zip" : "-squad-kit.tar.gz");
}

int makeRelease(const fs::path& pack, const std::string& shown, const fs::path& kit,
                const fs::path& outdir, std::ostream& out) {
    if (reportPack(pack, shown, out) != 0) {
        out << "quelvara-packcheck: nothing was released: fix the pack first\n";
        return 1;
    }
    const auto found = programs(kit, {"quelvara-addons.exe", "quelvara-addons"}, out);
    if (!found)
        return 1;
    Content pack52{"quelvara-addons-" + std::string(versionText()), {}, {}};
    for (const auto& file : packFiles(pack)) {
        std::optional<std::string> bytes = readAll(file.path);
        if (!bytes || bytes->empty()) {
            out << "quelvara-packcheck: cannot read " << quotedName(text(file.path))
                << "; nothing was released\n";
            return 1;
        }
        const std::string folder = file.name.substr(0, file.name.find('/') + 1);
        if (std::find(pack52.folders.begin(), pack52.folders.end(), folder) == pack52.folders.end())
            pack52.folders.push_back(folder);
        pack52.files.push_back({file.name, std::move(*bytes), false});
    }
    std::vector<std::pair<std::string, std::string>> made;
    for (const System system : {System::Windows, System::Linux}) {
        Content content = pack52;
        content.files.push_back((*found)[system == System::Windows ? 0 : 1]);
        addTexts(system, playersNote(system), content);
        made.emplace_back(playersArchive(system), packed(system, content));
    }
    return writeArchives(outdir, made, true, out) ? 0 : 1;
}

int makeKit(const fs::path& kit, const fs::path& outdir, std::ostream& out) {
    const auto found = programs(
        kit,
        {"quelvara-addons.exe", "quelvara-addons", "quelvara-packcheck.exe", "quelvara-packcheck"},
        out);
    if (!found)
        return 1;
    std::vector<std::pair<std::string, std::string>> made;
    for (const System system : {System::Windows, System::Linux}) {
        const std::string archive = kitArchive(system);
        Content content{"quelvara-addons-" + std::string(versionText()) + "-squad-kit", {}, {}};
        content.files = {(*found)[0], (*found)[1], (*found)[system == System::Windows ? 2 : 3]};
        addTexts(system, squadNote(), content);
        made.emplace_back(archive, packed(system, content));
    }
    return writeArchives(outdir, made, false, out) ? 0 : 1;
}

bool writeReadme(std::string& readme) {
    // The notes as the archives hold them, line for line.
    const auto shown = [](const std::string& note) { return "```text\n" + note + "```\n"; };
    return replaceBetween(readme, "pack-tree", shown(packTree())) &&
           replaceBetween(readme, "players", shown(filled(notes::playersText))) &&
           replaceBetween(readme, "players-windows", shown(filled(notes::windowsText))) &&
           replaceBetween(readme, "players-linux", shown(filled(notes::linuxText))) &&
           replaceBetween(readme, "squad-kit", shown(squadNote()));
}

} // namespace quelvara::tools
