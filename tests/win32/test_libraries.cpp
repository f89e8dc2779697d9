// The program takes the system's libraries from the system's folder alone, never from the
// folder it was started from, where anything may lie (a player's downloads): it imports only
// libraries that Windows always takes from its own folder, and under Wine with Windows' order
// of search for a library (native, then Wine's own), a library of the same name as one the
// program loads, put beside it, is never loaded. The program runs whole here: its window shown,
// asked what a screen reader asks, minimised and closed.

#include <doctest/doctest.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file of the build tree as the program under Wine names it: by way of Z:, which is /.
fs::path fromBuild(const char* path) {
    std::wstring windows = L"Z:";
    for (const char* c = path; *c != '\0'; ++c)
        windows += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return windows;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The libraries a program file imports, from its import table, in small letters.
std::set<std::string> importsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto at = [&](std::size_t offset, auto& value) {
        REQUIRE(offset + sizeof value <= bytes.size());
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    };
    IMAGE_DOS_HEADER dos{};
    at(0, dos);
    IMAGE_NT_HEADERS64 nt{};
    at(static_cast<std::size_t>(dos.e_lfanew), nt);
    REQUIRE(nt.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
    const std::size_t first = static_cast<std::size_t>(dos.e_lfanew) +
                              offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                              nt.FileHeader.SizeOfOptionalHeader;
    for (std::size_t i = 0; i < sections.size(); ++i)
        at(first + i * sizeof(IMAGE_SECTION_HEADER), sections[i]);
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (const IMAGE_SECTION_HEADER& s : sections)
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return rva - s.VirtualAddress + s.PointerToRawData;
        FAIL("an address outside every section");
        return 0;
    };
    std::set<std::string> names;
    const DWORD table =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t entry = offsetOf(table);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR import{};
        at(entry, import);
        if (import.Name == 0)
            break;
        names.insert(lower(std::string(bytes.data() + offsetOf(import.Name))));
    }
    return names;
}

// Libraries Windows always takes from its own folder (its known libraries), on Windows 7 and
// on Windows 10 alike.
const std::set<std::string> known = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll",    "imagehlp.dll", "imm32.dll",   "kernel32.dll",
    "msctf.dll",    "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ole32.dll",   "oleaut32.dll",
    "psapi.dll",    "rpcrt4.dll",   "sechost.dll",  "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll",   "wldap32.dll",  "ws2_32.dll",
};

// What the program loads itself once it runs and Windows does not know: the accessibility
// library when a screen reader first asks, the screen's density library at start where windows
// cannot tell their density (Windows 8.1; Windows knows it from 10 on), and the common
// controls, which it once imported. It also loads COM and the
// automation library (ole32, oleaut32), which Windows knows. Wine knows no library so: under
// Wine, one of a known name beside any program is loaded, by the program's imports or by Wine's
// own libraries (imm32 loads ole32 itself), so those are held to the rule above alone.
const char* const loadedByName[] = {"oleacc.dll", "shcore.dll", "comctl32.dll"};

// A folder of its own, gone at the end.
struct Folder {
    fs::path path;
    Folder() {
        wchar_t buffer[MAX_PATH];
        GetTempPathW(MAX_PATH, buffer);
        path = fs::path(buffer) / (L"quelvara-libraries-" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// Windows' order of search under Wine for the libraries named, for the program alone: taken
// first from beside the program (native), then Wine's own. Wine reads it when a program starts;
// the key goes again with the test.
class NativeFirst {
public:
    explicit NativeFirst(const std::set<std::string>& names) {
        REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &key_, nullptr) == ERROR_SUCCESS);
        const std::wstring order = L"native,builtin";
        for (const std::string& name : names)
            REQUIRE(RegSetValueExW(key_, fs::path(name).stem().c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(order.c_str()),
                                   static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t))) ==
                    ERROR_SUCCESS);
    }
    ~NativeFirst() {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
    }
    NativeFirst(const NativeFirst&) = delete;
    NativeFirst& operator=(const NativeFirst&) = delete;

private:
    static constexpr const wchar_t* key =
        L"Software\\Wine\\AppDefaults\\quelvara-addons.exe\\DllOverrides";
    HKEY key_ = nullptr;
};

struct Found {
    DWORD process = 0;
    HWND window = nullptr;
};

// What a run of the program showed, and the libraries in its process by its end.
struct Run {
    bool shown = false;
    bool minimised = false;
    DWORD exitCode = 1;
    std::set<std::string> libraries;
};

// Starts the program in `folder`, waits for its window, asks it for its screen-reader account,
// minimises it until it has its taskbar entry, reads which libraries it holds, and closes it.
Run runIn(const fs::path& folder, const std::set<std::string>& native) {
    const NativeFirst order(native);
    Run run;
    const fs::path program = folder / L"quelvara-addons.exe";
    std::wstring command = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION made{};
    REQUIRE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.c_str(), &start, &made));
    CloseHandle(made.hThread);
    // Idle once its first window is up and it waits for the player.
    CHECK(WaitForInputIdle(made.hProcess, 60000) == 0);
    Found found{made.dwProcessId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM l) -> BOOL {
            auto& f = *reinterpret_cast<Found*>(l);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t kind[32] = {};
            GetClassNameW(window, kind, 32);
            if (owner == f.process && IsWindowVisible(window) && wcscmp(kind, L"frmintro") == 0) {
                f.window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    run.shown = found.window != nullptr;
    if (run.shown) {
        // What a screen reader asks first: the window's account of itself.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(found.window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT),
                            SMTO_NORMAL, 10000, &ignored);
        SendMessageTimeoutW(found.window, WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_NORMAL, 10000,
                            &ignored);
        // The taskbar entry follows the minimise: the window turns an application window.
        for (int tries = 0; tries < 1000 && !run.minimised; ++tries) {
            run.minimised = (GetWindowLongPtrW(found.window, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
            if (!run.minimised)
                WaitForSingleObject(made.hProcess, 10);
        }
        HMODULE modules[512];
        DWORD size = 0;
        if (K32EnumProcessModules(made.hProcess, modules, sizeof modules, &size))
            for (DWORD i = 0; i < size / sizeof(HMODULE); ++i) {
                wchar_t path[MAX_PATH] = {};
                if (K32GetModuleFileNameExW(made.hProcess, modules[i], path, MAX_PATH))
                    run.libraries.insert(lower(fs::path(path).filename().string()));
            }
        PostMessageW(found.window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(made.hProcess, 60000) != WAIT_OBJECT_0)
        TerminateProcess(made.hProcess, 1);
    GetExitCodeProcess(made.hProcess, &run.exitCode);
    CloseHandle(made.hProcess);
    return run;
}

} // namespace

TEST_CASE("the program imports only libraries that Windows takes from its own folder") {
    for (const std::string& name : importsOf(fromBuild(QUELVARA_PROGRAM_FILE))) {
        CAPTURE(name);
        CHECK(known.count(name) == 1);
    }
}

TEST_CASE("a library beside the program, named as one it loads, is never loaded") {
    const Folder folder;
    const fs::path marker = fromBuild(QUELVARA_MARKER_FILE);
    SUBCASE("the marker tells when it is loaded") {
        fs::copy_file(marker, folder.path / L"probe.dll");
        const HMODULE loaded = LoadLibraryW((folder.path / L"probe.dll").c_str());
        REQUIRE(loaded != nullptr);
        FreeLibrary(loaded);
        CHECK(fs::exists(folder.path / L"probe.dll.loaded"));
    }
    SUBCASE("the program beside a library of each name") {
        std::set<std::string> names(std::begin(loadedByName), std::end(loadedByName));
        for (const std::string& name : importsOf(fromBuild(QUELVARA_PROGRAM_FILE)))
            if (known.count(name) == 0)
                names.insert(name);
        fs::copy_file(fromBuild(QUELVARA_PROGRAM_FILE), folder.path / L"quelvara-addons.exe");
        for (const std::string& name : names)
            fs::copy_file(marker, folder.path / name);
        const Run run = runIn(folder.path, names);
        CHECK(run.shown);
        CHECK(run.minimised);
        CHECK(run.exitCode == 0);
        for (const std::string& name : names) {
            CAPTURE(name);
            CHECK_FALSE(fs::exists(folder.path / (name + ".loaded")));
        }
        // It did load them, from the system's folder: the run reached every one the program
        // loads itself here. Shcore is its own only where windows cannot tell their screen's
        // density (Windows 8.1); elsewhere the taskbar's libraries may bring it in, or not yet.
        std::vector<std::string> reached{"oleacc.dll"};
        if (GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow") == nullptr)
            reached.emplace_back("shcore.dll");
        for (const std::string& name : reached) {
            CAPTURE(name);
            CHECK(run.libraries.count(name) == 1);
        }
    }
}
