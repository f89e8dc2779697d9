#pragma once
// A small directory tree on a real Windows drive for one test, made with the system's wide
// calls: files with attributes, directories, files held open; and what the system says about
// them afterwards. Paths are UTF-8 texts with backslashes.

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>

#include <string>
#include <vector>

inline std::wstring wideText(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

inline std::string utf8Text(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

// A full path as the system's calls take it beyond the classic length limit.
inline std::wstring forLongPath(const std::string& full) {
    return L"\\\\?\\" + wideText(full);
}

// The system's own words for an error code, as the file services should quote them.
inline std::string systemWords(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = text ? text : L"";
    LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    return utf8Text(words);
}

// True when every byte sequence of the text is well-formed UTF-8.
inline bool validUtf8(const std::string& text) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), nullptr, 0) > 0 ||
           text.empty();
}

// The Unix name of a Windows path under Wine (its own call for that); empty elsewhere.
inline std::string unixName(const std::string& path) {
    using Call = char*(CDECL*)(const wchar_t*);
    const auto call = reinterpret_cast<Call>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* name = call ? call(wideText(path).c_str()) : nullptr;
    if (!name)
        return {};
    std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Runs a Unix shell command to its end under Wine, for what only the Unix side can make
// (symbolic links, FIFOs, device nodes, file flags, mounts). The command holds no double quote.
// False where there is no Unix side. Wine does not wait for a Unix process, so the command
// leaves a mark when done, and the mark is waited for.
inline bool unixShell(const std::string& command) {
    if (unixName("C:\\").empty())
        return false;
    static unsigned counter = 0;
    const std::string mark = "/tmp/quelvara-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter);
    std::wstring line = L"/bin/sh -c \"" + wideText(command) + L"; : > " + wideText(mark) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &process))
        return false;
    // Wine starts a Unix program without filling in what it started: the handles may be any
    // values, one of them a handle of this process's own (its standard output), so only those
    // that are the process and thread named are closed.
    if (process.dwThreadId != 0 && GetThreadId(process.hThread) == process.dwThreadId)
        CloseHandle(process.hThread);
    if (process.dwProcessId != 0 && GetProcessId(process.hProcess) == process.dwProcessId)
        CloseHandle(process.hProcess);
    std::wstring markPath = L"Z:" + wideText(mark);
    std::replace(markPath.begin(), markPath.end(), L'/', L'\\');
    for (int wait = 0;
         wait < 6000 && GetFileAttributesW(markPath.c_str()) == INVALID_FILE_ATTRIBUTES; ++wait)
        Sleep(5);
    return DeleteFileW(markPath.c_str()) != 0;
}

class WindowsTree {
public:
    // A new directory of its own in `top` (a directory text ending in a backslash).
    explicit WindowsTree(const std::string& top) {
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const std::string candidate = top + "quelvara-test-" +
                                          std::to_string(GetCurrentProcessId()) + "-" +
                                          std::to_string(GetTickCount() + attempt);
            if (CreateDirectoryW(wideText(candidate).c_str(), nullptr))
                root_ = candidate;
        }
        REQUIRE(!root_.empty());
    }
    ~WindowsTree() {
        for (HANDLE held : held_)
            CloseHandle(held);
        // Through the Unix side where there is one: a Windows delete of a link deletes what it
        // points to.
        unixShell("rm -rf " + unix());
        removeAll(forLongPath(root_)); // deep trees too
    }
    WindowsTree(const WindowsTree&) = delete;
    WindowsTree& operator=(const WindowsTree&) = delete;

    const std::string& root() const { return root_; }
    std::string at(const std::string& relative) const { return root_ + "\\" + relative; }
    // The Unix name of an entry (relative to the tree), quoted for a shell command.
    std::string unix(const std::string& relative = {}) const {
        return "'" + unixName(relative.empty() ? root_ : at(relative)) + "'";
    }

    void directory(const std::string& relative) const {
        CHECK_MESSAGE(CreateDirectoryW(wideText(at(relative)).c_str(), nullptr), relative);
    }
    void file(const std::string& relative, const std::string& content = "x",
              DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
        const HANDLE out = CreateFileW(wideText(at(relative)).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE_MESSAGE(out != INVALID_HANDLE_VALUE, relative);
        DWORD written = 0;
        WriteFile(out, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(out);
        setAttributes(relative, attributes);
    }
    void setAttributes(const std::string& relative, DWORD attributes) const {
        CHECK_MESSAGE(SetFileAttributesW(wideText(at(relative)).c_str(), attributes), relative);
    }
    // Opens the file as another program would that shares it with nobody, until the tree goes.
    void hold(const std::string& relative) {
        const HANDLE handle = CreateFileW(wideText(at(relative)).c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE_MESSAGE(handle != INVALID_HANDLE_VALUE, relative);
        held_.push_back(handle);
    }

    std::string read(const std::string& relative) const {
        const HANDLE in = CreateFileW(wideText(at(relative)).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (in == INVALID_HANDLE_VALUE)
            return "(cannot be read)";
        std::string content;
        char buffer[4096];
        for (DWORD got = 0; ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0;)
            content.append(buffer, got);
        CloseHandle(in);
        return content;
    }
    DWORD attributes(const std::string& relative) const {
        return GetFileAttributesW(wideText(at(relative)).c_str());
    }
    // Every entry of the directory as the system spells it, in byte order of the UTF-8 names.
    std::vector<std::string> names(const std::string& relative = {}) const {
        std::vector<std::string> out;
        WIN32_FIND_DATAW found;
        const std::string pattern = (relative.empty() ? root_ : at(relative)) + "\\*";
        const HANDLE search = FindFirstFileW(wideText(pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return out;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                out.push_back(utf8Text(name));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static void removeAll(const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW(path.c_str());
            return;
        }
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..")
                    removeAll(path + L"\\" + name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path.c_str());
    }

    std::string root_;
    std::vector<HANDLE> held_;
};

// The system's temporary directory (on C: under Wine), and the top of Z: where Wine maps the
// whole file system there.
inline std::vector<std::string> testTops() {
    std::vector<std::string> tops;
    wchar_t temporary[MAX_PATH + 1];
    if (const DWORD length = GetTempPathW(MAX_PATH + 1, temporary))
        tops.push_back(utf8Text(std::wstring(temporary, length)));
    if (GetFileAttributesW(L"Z:\\tmp") != INVALID_FILE_ATTRIBUTES)
        tops.push_back("Z:\\tmp\\");
    return tops;
}
