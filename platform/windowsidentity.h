#pragma once
// What an open file or directory is: the system's name for it, every link on the way followed,
// and its index on its volume.

#include <optional>
#include <string>

#include <windows.h>

namespace quelvara::platform::windows {

// The system's name of an open file or directory, every link on the way followed. Asked of the
// object itself: the documented call for it gives up beyond the classic length limit under Wine.
std::optional<std::wstring> finalPath(HANDLE handle);

// The same of the file or directory at `path`, opened for the question alone.
std::optional<std::wstring> finalPathOf(const std::wstring& path);

// Which file an open handle is, among the entries of one directory (one volume): its index on
// that volume. Asked of the file alone: the call that also gives the volume's serial number
// makes Wine look at the volume each time.
using Identity = LONGLONG;
std::optional<Identity> identity(HANDLE file);

// Whether the open file (opened with the right to read its protection) belongs to the user this
// program runs as: its owner is that user, or the owner the system gives that user's new files.
// Under Wine a file of another Unix user has another owner.
bool ownedByThisUser(HANDLE file);

} // namespace quelvara::platform::windows
