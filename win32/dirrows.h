#pragma once
// What the directory list shows for an open directory, worked out from Windows path texts
// alone: the top of the drive, each directory on the way down to the open one, then the
// subdirectories of the open one, each row indented by its depth below the top.

#include "platform/directories.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::win32 {

struct DirRow {
    std::string text;  // as shown
    std::string path;  // the directory the row opens, as the list reports paths
    int depth = 0;     // levels below the top of the drive
    bool open = false; // an open folder (the open directory or one above it) or a closed one
};

// The top of the drive a Windows path lies on, with its closing backslash: "C:\" for "C:\Games"
// and for "c:", "\\server\share\" for a share. Empty for a text that names no drive.
std::string driveTop(std::string_view path);

// `directory` as the list reports it: backslashes between names, and a closing backslash only
// at the top of a drive ("C:\", but "C:\Games").
std::string listPath(std::string_view directory);

// The rows for the open `directory`, an absolute path, with its `subdirectories` in the order
// given. The last open row is the open directory itself.
std::vector<DirRow> directoryRows(std::string_view directory,
                                  std::span<const platform::Subdirectory> subdirectories);

} // namespace quelvara::win32
