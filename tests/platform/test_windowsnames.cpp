// The name rule against the system's own matching of file names: every pair of the table is
// created under one spelling and opened under the other, and the system must answer as the
// rule does.

#include "platform/namerule.h"

#include "namepairs.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

// A directory of its own in the temporary directory, removed with what is left in it.
struct Scratch {
    std::wstring path;
    Scratch() {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        path = std::wstring(base) + L"quelvara-names-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~Scratch() { RemoveDirectoryW(path.c_str()); }
};

} // namespace

TEST_CASE("names the rule matches are the names the file system matches") {
    const Scratch scratch;
    for (const namepairs::Pair& pair : namepairs::pairs) {
        const std::string what = pair.what;
        CAPTURE(what);
        const std::wstring created = scratch.path + L"\\x" + wide(pair.a);
        const std::wstring asked = scratch.path + L"\\x" + wide(pair.b);
        const HANDLE made =
            CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        REQUIRE(made != INVALID_HANDLE_VALUE);
        CloseHandle(made);
        const HANDLE found = CreateFileW(asked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
        const bool opened = found != INVALID_HANDLE_VALUE;
        if (opened)
            CloseHandle(found);
        DeleteFileW(created.c_str());
        CHECK(opened == pair.same);
        CHECK(quelvara::platform::sameName(pair.a, pair.b) == pair.same);
    }
}
