#pragma once
// What the program file carries besides its code: the window images, each an RCDATA resource
// named by its file name in assets/ (as the window layouts name them), and the program's icon.

#include "win32/scoped.h"

#include <windows.h>

#include <string_view>

namespace quelvara::win32 {

// A decoded image, owned: JPEG and BMP alike, at its own size.
class Image {
public:
    Image() = default;
    Image(HBITMAP bitmap, int width, int height)
        : bitmap_(bitmap), width_(width), height_(height) {}
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return bitmap_ != nullptr; }

private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The image compiled in under `fileName`; an empty image when there is none or it does not
// decode.
Image loadImage(std::string_view fileName);

// The same image at another size, smoothly: each pixel mixed from the four nearest of the
// original, as a screen of higher density shows it. An empty image when that fails.
Image resized(const Image& image, int width, int height);

// The program file's own icon, which the selection window also shows; the caller owns it.
OwnedIcon programIcon(int size);

} // namespace quelvara::win32
