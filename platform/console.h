#pragma once
// A console tool's side of the system: its arguments and its output as UTF-8 texts, the folder
// its own file lies in, and the console window that a tool started from the desktop gets.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::platform {

// The command line's arguments after the program's name, as UTF-8 (on Windows read from the
// system's own Unicode command line, whatever the console's code page).
std::vector<std::string> consoleArguments(int argc, char** argv);

// Writes UTF-8 text to standard output, or to standard error: to a console window as its
// characters, anywhere else (a file, a pipe) as the bytes themselves.
void consoleWrite(std::string_view text, bool toError = false);

// The folder that holds the running program's file.
std::filesystem::path programFolder();

// The same file or folder, named so that the system takes every name in it as it is: on
// Windows the classic rules would drop a blank or a dot at a name's end ("banner " would reach
// "banner").
std::filesystem::path literalPath(const std::filesystem::path& path);

// Keeps a console window that was opened for this program alone (on Windows, a tool started
// from Explorer, or with a folder dropped on it) until Enter is pressed, so that what it wrote
// can be read before the window closes. Returns at once anywhere else.
void holdOwnConsole();

} // namespace quelvara::platform
