#include "win32/resources.h"

#include "win32/text.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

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
ComPtr<IStream> streamOver(const void* bytes, DWORD size) {
    ComPtr<IStream> stream;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return stream;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.put())))
        GlobalFree(block);
    return stream;
}

// Top-down 32-bit pixels, as GetDIBits gives them and a DIB section takes them.
BITMAPINFO pixelFormat(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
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

    const ComPtr<IStream> stream = streamOver(bytes, size);
    if (!stream)
        return {};
    ComPtr<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                              picture.putVoid())) ||
        !picture)
        return {};

    // The picture owns its bitmap; a copy of it outlives the picture.
    OLE_HANDLE handle = 0;
    OwnedBitmap copy;
    if (SUCCEEDED(picture->get_Handle(&handle)) && handle)
        copy.reset(static_cast<HBITMAP>(CopyImage(
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0)));
    BITMAP info{};
    if (!copy || !GetObjectW(copy.get(), sizeof info, &info))
        return {};
    return {copy.release(), info.bmWidth, info.bmHeight};
}

Image resized(const Image& image, int width, int height) {
    if (!image || width <= 0 || height <= 0)
        return {};
    const int w = image.width();
    const int h = image.height();
    std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    BITMAPINFO format = pixelFormat(w, h);
    {
        const WindowDC screen(nullptr);
        if (GetDIBits(screen.get(), image.bitmap(), 0, static_cast<UINT>(h), from.data(), &format,
                      DIB_RGB_COLORS) != h)
            return {};
    }
    void* bits = nullptr;
    format = pixelFormat(width, height);
    OwnedBitmap made(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!made || !bits)
        return {};
    auto* to = static_cast<std::uint32_t*>(bits);
    // Pixel centres map onto pixel centres; the edges repeat the outermost pixels.
    const auto sample = [&](int x, int y) {
        return from[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) *
                        static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(std::clamp(x, 0, w - 1))];
    };
    for (int y = 0; y < height; ++y) {
        const double sy = (y + 0.5) * h / height - 0.5;
        const int y0 = static_cast<int>(std::floor(sy));
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) * w / width - 0.5;
            const int x0 = static_cast<int>(std::floor(sx));
            const double fx = sx - x0;
            const std::uint32_t p[4] = {sample(x0, y0), sample(x0 + 1, y0), sample(x0, y0 + 1),
                                        sample(x0 + 1, y0 + 1)};
            std::uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const auto c = [&](int i) { return static_cast<double>((p[i] >> shift) & 0xFF); };
                const double top = c(0) + (c(1) - c(0)) * fx;
                const double bottom = c(2) + (c(3) - c(2)) * fx;
                out |= static_cast<std::uint32_t>(std::lround(top + (bottom - top) * fy)) << shift;
            }
            to[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)] = out;
        }
    }
    return {made.release(), width, height};
}

OwnedIcon programIcon(int size) {
    return OwnedIcon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, 0)));
}

} // namespace quelvara::win32
