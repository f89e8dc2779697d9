#include "win32/taskbar.h"

#include "forms/texts.h"
#include "win32/scoped.h"
#include "win32/systemlibrary.h"
#include "win32/text.h"

#include <shobjidl.h>

namespace quelvara::win32 {

namespace {

// COM, its library loaded and started on the windows' thread with the first taskbar entry,
// for the rest of the run; null where it cannot be had.
decltype(&CoCreateInstance) com() {
    static const auto create = []() -> decltype(&CoCreateInstance) {
        const HMODULE library = systemLibrary(L"ole32.dll");
        if (library == nullptr)
            return nullptr;
        const auto start = reinterpret_cast<decltype(&CoInitializeEx)>(
            reinterpret_cast<void*>(GetProcAddress(library, "CoInitializeEx")));
        if (start == nullptr || FAILED(start(nullptr, COINIT_APARTMENTTHREADED)))
            return nullptr;
        return reinterpret_cast<decltype(&CoCreateInstance)>(
            reinterpret_cast<void*>(GetProcAddress(library, "CoCreateInstance")));
    }();
    return create;
}

} // namespace

TaskbarEntry::TaskbarEntry(HWND window, std::wstring caption)
    : window_(window), caption_(std::move(caption)) {}

// The window's kind says whether it has a taskbar entry; the taskbar itself is told as well, as
// it takes note of a window's kind only when the window is first shown.
void TaskbarEntry::set(bool entry) {
    if (entry == entry_)
        return;
    entry_ = entry;
    // The stored caption is the window's name; a taskbar entry needs one to show, so while it
    // has one the window bears the program's name where the caption is empty.
    const std::wstring program = wide(forms::texts::programName);
    SetWindowTextW(window_, entry && caption_.empty() ? program.c_str() : caption_.c_str());
    // An owned window has an entry only as an application window.
    const LONG_PTR ex = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    SetWindowLongPtrW(window_, GWL_EXSTYLE, entry ? ex | WS_EX_APPWINDOW : ex & ~WS_EX_APPWINDOW);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ComPtr<ITaskbarList> taskbar;
    const auto create = com();
    if (create != nullptr &&
        SUCCEEDED(create(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList,
                         taskbar.putVoid())) &&
        SUCCEEDED(taskbar->HrInit())) {
        if (entry)
            taskbar->AddTab(window_);
        else
            taskbar->DeleteTab(window_);
    }
}

} // namespace quelvara::win32
