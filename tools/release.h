#pragma once
// A squad's release, made by the kit's own tool: the players' archives from a checked pack and
// the programs beside the tool, the squad kit's own archives, and the notes they carry.

#include "tools/archive.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quelvara::tools {

// The version as the archives' names and notes give it: the text of the Windows program's
// version record ("0.00.0008").
std::string_view versionText();

enum class System { Windows, Linux };

// The players' note README.txt of one system's archive, the kit's own note, the licence: line
// ends LF, the version filled in.
std::string playersNote(System system);
std::string squadNote();
std::string licence();

// The file names of the archives.
std::string playersArchive(System system);
std::string kitArchive(System system);

// The players' release: checks the pack (the report goes to `out`), stops when something needs
// fixing, and otherwise writes both systems' archives, each with the program for it that lies
// in `kit`, and their SHA256SUMS into `outdir`. Returns the exit status: 0 once all is written,
// 1 when nothing was (a pack to fix, a program missing, a file that cannot be read or written).
int makeRelease(const std::filesystem::path& pack, const std::string& shown,
                const std::filesystem::path& kit, const std::filesystem::path& outdir,
                std::ostream& out);

// The squad kit's two archives from the programs and tools in `kit`, into `outdir`.
int makeKit(const std::filesystem::path& kit, const std::filesystem::path& outdir,
            std::ostream& out);

// Rewrites the README's parts that the tool writes: the pack tree and the notes, each between
// its markers; false if a pair of markers is not there.
bool writeReadme(std::string& readme);

} // namespace quelvara::tools
