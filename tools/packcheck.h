#pragma once
// What a squad should hear about its pack before it ships: every file of the catalogue looked
// for in the pack's folders as the program will look for it, and the folders' other entries.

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
    Unused,       // an entry in a pack folder that no add-on uses
};

struct Finding {
    Trouble trouble;
    std::string name;   // as the catalogue spells it, "queladdon/Disp.bm2"; or the unused entry
    std::string detail; // the spelling found, or the system's reason
};

// True for the troubles that stop a release: a player would miss the file at Install.
bool needsFixing(Trouble trouble);

// Everything worth saying about the pack in `pack`: the catalogue's files in its order, then
// the unused entries in byte order. Empty for a pack that is complete as spelt.
std::vector<Finding> checkPack(const std::filesystem::path& pack);

// The report a squad reads, one line a finding and a closing sum; returns the exit status:
// 0 when nothing needs fixing, 1 otherwise (a pack directory that is not there included).
int reportPack(const std::filesystem::path& pack, std::ostream& out);

// The folder tree that the catalogue asks of a pack: the program beside its three folders and
// their files, as the squads' part of the README shows it.
std::string packTree();

// Rewrites the tree between the README's markers; false if the markers are not both there.
bool writeTree(std::string& readme);

} // namespace quelvara::tools
