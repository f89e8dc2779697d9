#include "win32/resources.h"

#include "win32/text.h"

// The decoder of the program's own images: JPEG and BMP, from memory. They are compiled in, so
// trusted; decoded here rather than by the system's picture loader, which would bring in the
// system's imaging components with it at every start.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &width,
                              &height, &channels, 4),
        &stbi_image_free);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    const BITMAPINFO format = pixelFormat(width, height);
    void* bits = nullptr;
    OwnedBitmap made(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!made || !bits)
        return {};
    // Red, green, blue and alpha bytes to the system's blue, green and red in each 32 bits.
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const stbi_uc* from = pixels.get();
    auto* to = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < count; ++i, from += 4)
        to[i] = static_cast<std::uint32_t>(from[0]) << 16 |
                static_cast<std::uint32_t>(from[1]) << 8 | from[2];
    return {made.release(), width, height};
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
