// A library that tells when it is loaded: once in a process, it leaves a file beside itself,
// named as it is with ".loaded" after. Copied under the name of a system library beside the
// program, it shows whether the program took that library from its own folder.

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return TRUE;
    const wchar_t ending[] = L".loaded";
    for (DWORD i = 0; i < sizeof ending / sizeof ending[0]; ++i)
        path[length + i] = ending[i];
    const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
    return TRUE;
}
