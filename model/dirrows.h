#pragma once
// What the directory list shows for an open directory: the top of its drive, each directory on
// the way down to the open one (open folders), then the subdirectories of the open one (closed
// folders), each row indented by its depth below the top. Worked out from path texts alone.

#include "platform/directories.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::model {

struct DirRow {
    std::string text;  // as shown
    std::string path;  // the directory the row opens
    int depth = 0;     // levels below the top of the drive
    bool open = false; // an open folder (the open directory or one above it) or a closed one
};

// The rows for the open `directory`, which lies at or below `top`, the top of its drive with
// its closing separator. Names are parted by `separator`; a row's path is the top and the names
// down to it, joined by that separator. The last open row is the open directory itself.
std::vector<DirRow> directoryRows(std::string_view top, std::string_view directory,
                                  std::span<const platform::Subdirectory> subdirectories,
                                  char separator);

// The path the list reports for the open `directory` below `top`: a closing separator only at
// the top itself.
std::string listedPath(std::string_view top, std::string_view directory, char separator);

// Where the rows start for a POSIX `directory` (plain, no closing separator but at "/") on a
// drive whose root is `driveRoot`: that root with its closing separator when it holds the
// directory, else "/".
std::string posixTop(std::string_view driveRoot, std::string_view directory);

// The top of the drive a Windows path lies on, with its closing backslash: "C:\" for "C:\Games"
// and for "c:", "\\server\share\" for a share. Empty for a text that names no drive. Either
// slash parts names.
std::string windowsTop(std::string_view path);

} // namespace quelvara::model
