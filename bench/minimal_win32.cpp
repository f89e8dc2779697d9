// The least a Windows program of this kind can do at start-up: one borderless 426 x 284 pop-up
// window without a taskbar entry, showing one JPEG picture from its resources, decoded by the
// system's picture decoder. The start-up benchmark measures the Windows program against it,
// both under Wine.

#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cstring>

namespace {

HBITMAP picture = nullptr;

// The JPEG resource as a bitmap, or nothing.
HBITMAP loadPicture() {
    HRSRC found = FindResourceW(nullptr, L"BACKGROUND", MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return nullptr;
    const DWORD size = SizeofResource(nullptr, found);
    const void* bytes = LockResource(LoadResource(nullptr, found));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!bytes || !block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)))
        return nullptr;
    IPicture* decoded = nullptr;
    const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&decoded));
    stream->Release();
    if (FAILED(loaded) || !decoded)
        return nullptr;
    OLE_HANDLE handle = 0;
    HBITMAP copy = nullptr;
    if (SUCCEEDED(decoded->get_Handle(&handle)) && handle)
        copy = static_cast<HBITMAP>(CopyImage(
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    decoded->Release();
    return copy;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(window, &paint);
        if (picture) {
            HDC source = CreateCompatibleDC(target);
            HGDIOBJ old = SelectObject(source, picture);
            BitBlt(target, 0, 0, 426, 284, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    picture = loadPicture();
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = procedure;
    c.hInstance = instance;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = L"MinimalWindow";
    RegisterClassExW(&c);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, c.lpszClassName, L"", WS_POPUP, 253, 252, 426,
                                  284, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
