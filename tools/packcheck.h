#pragma once
// What a squad should hear about its pack before it ships: every file of the catalogue looked
// for in the pack's folders as the program will look for it, and the folders' other entries,
// which the release leaves out.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace quelvara::tools {

enum class Trouble {
    Missing,      // no file of that name in any letter case
    OtherCase,    // found, but spelt in another letter case (the program takes it)
    TwoSpellings, // two or more entries match the name; which one a game reads is chance
    NotAFile,     // a directory, a link to nothing, a device ...
    Empty,        // an ordinary file of no bytes
    Unreadable,   // there, but it cannot be read
    Misspelt,     // there but for a blank or a dot at an end, or an invisible character
    Misplaced,    // lying in another pack folder
    LeftOut,      // an entry in a pack folder that no add-on uses: the release leaves it out
};

// Names are relative to the pack, split by '/': "queladdon/Disp.bm2" as the catalogue spells
// it, or a left-out entry as it is spelt on disk.
struct Finding {
    Trouble trouble;
    std::string name;   // as the catalogue spells it; or the left-out entry
    std::string detail; // the spelling found ("Disp.bm2 "; for Misplaced where it lies,
                        // "queladdon/Prizes.bm2"), the system's reason, or the kind of entry
};

// True for the troubles that stop a release: a player would miss the file at Install.
bool needsFixing(Trouble trouble);

// Everything worth saying about the pack in `pack`: the catalogue's files in its order, then
// the left-out entries in byte order. Empty for a pack that is complete as spelt.
std::vector<Finding> checkPack(const std::filesystem::path& pack);

// One pack file where the check found it: its name as the catalogue spells it, and the entry
// on disk that the program would read (through a link, if it is one).
struct PackFile {
    std::string name;
    std::filesystem::path path;
};

// The catalogue's files, each once, in the catalogue's order, for a pack that needs no fixing;
// empty when something does.
std::vector<PackFile> packFiles(const std::filesystem::path& pack);

// The report a squad reads, one line a finding and a closing sum; returns the exit status:
// 0 when nothing needs fixing, 1 otherwise (a pack directory that is not there included).
// `shown` is the pack as the squad named it; names inside it are shown with the system's own
// separator.
int reportPack(const std::filesystem::path& pack, const std::string& shown, std::ostream& out);

// A name as the report shows it: in quotes, so that a blank at an end shows, with every
// invisible character and every byte that is not UTF-8 spelt out ("<U+200B>", "<0xE9>").
std::string quotedName(const std::string& name);

// The folder tree that the catalogue asks of a pack: the program beside its three folders and
// their files, as the squads' part of the README shows it.
std::string packTree();

} // namespace quelvara::tools
