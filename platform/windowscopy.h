#pragma once
// The bytes of a copy on Windows: the pack file read to its end into the temporary file.

#include <windows.h>

namespace quelvara::platform::windows {

struct CopyError {
    DWORD code = 0;       // 0 when the copy is whole
    bool reading = false; // the trouble lies with the source
};

// Copies what `in` holds, from where it stands to its end, into `out`.
CopyError copyContent(HANDLE in, HANDLE out);

} // namespace quelvara::platform::windows
