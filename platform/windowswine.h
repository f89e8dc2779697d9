#pragma once
// Where Wine, on which most Linux players run the Windows program, answers otherwise than
// Windows does, each answer taken as it is meant. Every entry says what Wine does and what
// Windows itself does; on Windows each is either never asked or answers as if it were not
// there.

#include <string>
#include <string_view>

#include <windows.h>

namespace quelvara::platform::windows {

// The rename Wine calls a failure. Wine renames the open file, then looks the new name up again
// and answers ERROR_NOT_ENOUGH_MEMORY when another program has removed the file in between;
// Windows reports a rename that was made as made. True when the last error is that answer and
// the temporary file `temporary` no longer has its name: the rename was made.
bool renamedAnyway(const std::wstring& temporary);

// The final-path comparison that tells a link from its entry. Wine opens the target of a Unix
// link whatever the flags, and gives the target's volume and index for the link's entry too,
// both in the open file and in the directory's listing; no attribute tells a link to a file.
// Only the path the open file ends at shows it, spelt as on disk. Windows opens a link itself
// when asked to, so there the path is the entry's own. True when the open `file`, opened by
// its name `spelling` (as the directory spells it) in the directory whose final path is
// `directory`, is the entry of that name itself and not what a link there points to. Compared
// exactly: a directory beside the game directory may differ from it only in letter case, and a
// link may lead to another spelling of its own name.
bool sameEntry(HANDLE file, const std::wstring& directory, std::wstring_view spelling);

// The FIFO probe. For a FIFO or a device node, Wine's attribute query answers
// ERROR_INVALID_PARAMETER; Windows has no such entries in a directory. True when `path`, whose
// attribute query failed with `code`, is such an entry: what is not an ordinary file is absent.
bool specialFile(const std::wstring& path, DWORD code);

// The delete claimed but not done. Wine can say a delete worked that the Unix side refused (a
// read-only mount, a file that may not be changed, a directory one may only add to): the same
// file is still there afterwards. Windows reports such a refusal at the call. Asked when the file
// at `path` is still the one just deleted: true when the delete was refused after all, false
// when another program holds the file and lets others delete it, so that it goes when that
// program lets go (Wine shows no pending delete then).
bool deleteRefused(const std::wstring& path);

} // namespace quelvara::platform::windows
