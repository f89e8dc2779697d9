#include "win32/resources.h"

#include "win32/text.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <utility>

namespace quelvara::win32 {

Image::~Image() {
    if (bitmap_)
        DeleteObject(bitmap_);
}

Image::Image(Image&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_) {
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

namespace {

// The system's picture decoder reads from a stream over a movable memory block of its own.
IStream* streamOver(const void* bytes, DWORD size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

} // namespace

Image loadImage(std::string_view fileName) {
    const std::wstring name = wide(fileName);
    HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return {};
    const DWORD size = SizeofResource(nullptr, found);
    const void* bytes = LockResource(LoadResource(nullptr, found));
    if (!bytes || size == 0)
        return {};

    IStream* stream = streamOver(bytes, size);
    if (!stream)
        return {};
    IPicture* picture = nullptr;
    const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(loaded) || !picture)
        return {};

    // The picture owns its bitmap; a copy of it outlives the picture.
    OLE_HANDLE handle = 0;
    HBITMAP copy = nullptr;
    if (SUCCEEDED(picture->get_Handle(&handle)) && handle)
        copy = static_cast<HBITMAP>(CopyImage(
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    picture->Release();
    BITMAP info{};
    if (!copy || !GetObjectW(copy, sizeof info, &info)) {
        if (copy)
            DeleteObject(copy);
        return {};
    }
    return {copy, info.bmWidth, info.bmHeight};
}

HICON programIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, 0));
}

} // namespace quelvara::win32
