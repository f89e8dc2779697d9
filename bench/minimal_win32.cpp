// The least a Windows program of this kind can do at start-up: one borderless 426 x 284 pop-up
// window without a taskbar entry, showing one JPEG picture from its resources, decoded by the
// system's picture decoder. The start-up benchmark measures the Windows program against it,
// both under Wine.
//
// Built with MINIMAL_WIN32_CONTROLS, the least a window with the program's kinds of control can
// do: the same pop-up and picture, and on it one standard control of each kind the program
// shows (a drop-down list, a list box, an edit field, a label, a group box, a check box, a push
// button and a second picture), in the program's font, with no behaviour; its pictures decoded
// by the decoder the program uses.

#include <windows.h>

#ifdef MINIMAL_WIN32_CONTROLS
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#else
#include <ocidl.h>
#include <olectl.h>
#endif

#include <cstring>
#include <initializer_list>

namespace {

HBITMAP picture = nullptr;

#ifdef MINIMAL_WIN32_CONTROLS
// The JPEG resource `name` as a bitmap, or nothing.
HBITMAP loadPicture(const wchar_t* name = L"BACKGROUND") {
    HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return nullptr;
    const DWORD size = SizeofResource(nullptr, found);
    const auto* bytes = static_cast<const stbi_uc*>(LockResource(LoadResource(nullptr, found)));
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made && bits) {
        auto* to = static_cast<unsigned char*>(bits);
        for (int i = 0; i < width * height; ++i, to += 4) {
            to[0] = pixels[4 * i + 2];
            to[1] = pixels[4 * i + 1];
            to[2] = pixels[4 * i];
        }
    }
    stbi_image_free(pixels);
    return made;
}

// One standard control of `kind` at its place, in `font`.
HWND control(HWND window, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y,
             int width, int height, HFONT font) {
    HWND made = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}

void addControls(HWND window) {
    LOGFONTW logical{};
    logical.lfHeight = -11; // 8 points at the standard density
    logical.lfWeight = FW_NORMAL;
    logical.lfCharSet = ANSI_CHARSET;
    lstrcpyW(logical.lfFaceName, L"MS Sans Serif");
    HFONT font = CreateFontIndirectW(&logical);
    // At the places of the game-directory window's controls; the three it lacks below them.
    HWND drives =
        control(window, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 56, 96, 161, 168, font);
    SendMessageW(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"c:"));
    SendMessageW(drives, CB_SETCURSEL, 0, 0);
    HWND list = control(window, L"LISTBOX", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 56, 120, 337,
                        111, font);
    for (const wchar_t* row : {L"C:\\", L"Games", L"SubSpace"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    control(window, L"EDIT", L"Your Subspace Path . .", ES_AUTOHSCROLL, 72, 232, 305, 19, font);
    control(window, L"STATIC", L"Where is the directory of", SS_LEFT, 52, 48, 174, 33, font);
    HWND next = control(window, L"STATIC", L"", SS_BITMAP, 232, 24, 171, 92, font);
    SendMessageW(next, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(loadPicture(L"NEXT")));
    control(window, L"BUTTON", L"Check", BS_AUTOCHECKBOX, 56, 258, 70, 16, font);
    control(window, L"BUTTON", L"Install", BS_PUSHBUTTON, 136, 256, 84, 22, font);
    control(window, L"BUTTON", L"Frame", BS_GROUPBOX, 232, 252, 160, 28, font);
}
#else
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
#endif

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
#ifndef MINIMAL_WIN32_CONTROLS
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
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
#ifdef MINIMAL_WIN32_CONTROLS
    addControls(window);
#endif
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
