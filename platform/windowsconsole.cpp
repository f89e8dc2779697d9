#include "platform/console.h"

#include "platform/windowspaths.h"

#include <windows.h>

#include <shellapi.h>

namespace quelvara::platform {

using windows::utf8;
using windows::wide;

std::vector<std::string> consoleArguments(int, char**) {
    std::vector<std::string> out;
    int count = 0;
    if (wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            out.push_back(utf8(words[i]));
        LocalFree(static_cast<HLOCAL>(words));
    }
    return out;
}

void consoleWrite(std::string_view text, bool toError) {
    const HANDLE handle = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows characters; bytes would be read in its code page.
        const std::wstring characters = wide(text);
        WriteConsoleW(handle, characters.data(), DWORD(characters.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr);
    }
}

std::filesystem::path programFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path literalPath(const std::filesystem::path& path) {
    std::error_code failed;
    const std::wstring full = std::filesystem::absolute(path, failed).make_preferred().wstring();
    if (failed || full.rfind(L"\\\\?\\", 0) == 0)
        return path;
    return windows::forSystem(full);
}

void holdOwnConsole() {
    // A console that holds this process alone was opened for it, and closes with it; one
    // started from a Command Prompt holds that too. Only a console that has a window and
    // reads keys waits for Enter.
    DWORD processes[2];
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetConsoleProcessList(processes, 2) != 1 || GetConsoleWindow() == nullptr ||
        !GetConsoleMode(input, &mode))
        return;
    consoleWrite("\nPress Enter to close this window.\n");
    FlushConsoleInputBuffer(input);
    wchar_t line[256];
    DWORD read = 0;
    ReadConsoleW(input, line, 256, &read, nullptr);
}

} // namespace quelvara::platform
