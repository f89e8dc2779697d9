#include "platform/windowspaths.h"

#include "platform/utf8.h"

#include <vector>

namespace quelvara::platform::windows {

namespace {

bool separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool letter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The top of a text that has one ("C:" + "\", "\\server\share\"), and how much of the text it
// took; empty when the text has none.
std::wstring topOf(std::wstring_view text, std::size_t& used) {
    if (text.size() >= 2 && letter(text[0]) && text[1] == L':') {
        used = 2;
        return std::wstring(text.substr(0, 2)) + L"\\";
    }
    if (text.size() >= 3 && separator(text[0]) && separator(text[1]) && !separator(text[2])) {
        std::size_t end = 2;
        bool share = false;
        for (int part = 0; part < 2; ++part) {
            while (end < text.size() && separator(text[end]))
                ++end;
            share = part == 1 && end < text.size();
            while (end < text.size() && !separator(text[end]))
                ++end;
        }
        // A server without a share names no network path: the separators count as one, as
        // anywhere else (the game directory "\" and its file "\disp.bm2": the drive's top).
        if (!share) {
            used = 0;
            return {};
        }
        used = end;
        std::wstring top = L"\\\\";
        for (std::size_t i = 2; i < end; ++i)
            top += separator(text[i]) ? L'\\' : text[i];
        return top + L"\\";
    }
    used = 0;
    return {};
}

void addNames(std::wstring_view text, std::vector<std::wstring>& names) {
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && separator(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !separator(text[end]))
            ++end;
        const std::wstring_view name = text.substr(at, end - at);
        if (name == L"..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.emplace_back(name);
        }
        at = end;
    }
}

} // namespace

std::wstring currentDirectory() {
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

// Through the program's own coder: the system's would put U+FFFD for a lone surrogate, which a
// name may hold, and so reach another file.
std::wstring wide(std::string_view text) {
    return utf8::toUtf16<wchar_t>(text);
}

std::string utf8(std::wstring_view text) {
    return utf8::fromUtf16(text);
}

std::string systemError(const std::string& what, DWORD code) {
    return what + ": " + systemWords(code);
}

std::string systemWords(DWORD code) {
    // The wide call: the narrow one answers in the ANSI code page, which is not UTF-8.
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = text ? text : L"";
    LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    if (words.empty())
        return "system error " + std::to_string(code);
    return utf8(words);
}

FullPath fullPath(std::string_view text, const std::string& workingDirectory) {
    FullPath full;
    if (text.find('\0') != std::string_view::npos) {
        full.error = "the path holds a NUL character";
        return full;
    }
    const std::wstring given = wide(text);
    std::size_t used = 0;
    std::wstring top = topOf(given, used);
    std::vector<std::wstring> names;
    if (top.empty()) {
        // From the working directory: its top alone, or the whole of it.
        const std::wstring base =
            workingDirectory.empty() ? currentDirectory() : wide(workingDirectory);
        std::size_t baseTop = 0;
        top = topOf(base, baseTop);
        if (given.empty() || !separator(given[0]))
            addNames(std::wstring_view(base).substr(baseTop), names);
    }
    addNames(std::wstring_view(given).substr(used), names);
    full.top = top.size();
    full.path = top;
    for (std::size_t i = 0; i < names.size(); ++i)
        (full.path += i ? L"\\" : L"") += names[i];
    return full;
}

std::wstring forSystem(const std::wstring& path) {
    // Always the long form, which takes every name as it is: the classic rules drop a trailing
    // dot or blank, so "td." would reach "td".
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

} // namespace quelvara::platform::windows
