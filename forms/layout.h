#pragma once
// The stored layout of a window: its own settings and every control on it, as the window was
// designed. Each front end builds its windows from these tables and from nothing else, so the
// two look alike and a place is changed in one spot. Plain data: no toolkit, no system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace quelvara::forms {

// Layouts are stored in twips, 15 to a pixel at the standard screen density; forms/screen.h
// gives them at other densities. Each value rounds to the nearest pixel on its own, halves
// upwards, so a place inside a container is the container's pixels plus its own.
inline constexpr int twipsPerPixel = 15;

constexpr int px(int twips) {
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

// Left, top, width and height in twips.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The same in pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

constexpr PixelRect pixels(const Rect& r) {
    return {px(r.left), px(r.top), px(r.width), px(r.height)};
}

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// The colours both windows share: black controls with white, light grey or dark yellow text.
inline constexpr Colour black{0x00, 0x00, 0x00};
inline constexpr Colour white{0xFF, 0xFF, 0xFF};
inline constexpr Colour lightGrey{0xE0, 0xE0, 0xE0};
inline constexpr Colour darkYellow{0xC0, 0xC0, 0x00};

struct Font {
    std::string_view family{};
    double points = 0;
    int weight = 400; // 400 regular, 700 bold; never italic, underlined or struck through
};

// What a control without a font of its own uses: the system's default dialog face at its
// default size, as the Windows program draws it.
inline constexpr Font dialogFont{"MS Sans Serif", 8, 400};
// The same where the desktop lacks that face and draws one of its substitutes (Liberation Sans,
// Arial), whose letters run wider: half a point less keeps every caption within its stored width.
inline constexpr Font substituteDialogFont{dialogFont.family, 7.5, dialogFont.weight};

enum class Kind {
    Picture,    // shows its image at the image's own size; clicks and pointer moves; a container
    DriveList,  // the machine's drives, one of them current
    DirList,    // the open directory, those above it and those in it
    TextField,  // one line, editable, no length limit of its own
    Label,      // its caption, wrapped at word boundaries from the top left; takes no focus
    Frame,      // a captioned group box, caption at its top left; a container; takes no focus
    CheckBox,   // box left of the caption; unticked at start, never greyed
    PushButton, // in the system's button colours; neither default nor cancel button
};

enum class Pointer { Default, Arrow, Crosshair };

// A sunken 3-D border is 2 px wide, inside the control's place: what a container holds is
// placed from the corner inside it.
enum class Border { None, Sunken3D };

constexpr int borderPixels(Border border) {
    return border == Border::Sunken3D ? 2 : 0;
}

constexpr int borderTwips(Border border) {
    return borderPixels(border) * twipsPerPixel;
}

struct Control {
    std::string_view name{}; // member and object name; a check-box array shares one
    int index = -1;          // place in its check-box array, -1 for a single control
    Kind kind = Kind::Picture;
    std::string_view container{}; // the control it lies in; empty for the window itself
    Rect place{};                 // from the corner of the container's inner area
    std::string_view caption{};   // caption, label text or a text field's initial text
    std::optional<Colour> background{};
    std::optional<Colour> text{};
    std::optional<Font> font{}; // none: the window's font
    Pointer pointer = Pointer::Default;
    int tabIndex = 0; // focus order; labels and frames keep theirs but take no focus
    bool shown = true;
    Border border = Border::None;
    std::string_view image{}; // pictures: the image's file name in assets/
};

constexpr bool takesFocus(const Control& c) {
    return c.kind != Kind::Label && c.kind != Kind::Frame;
}

constexpr bool isContainer(const Control& c) {
    return c.kind == Kind::Picture || c.kind == Kind::Frame;
}

// Every window is a fixed, borderless panel without title bar, window-system buttons or
// taskbar entry, which the player cannot move or resize.
enum class Placement { Stored, Centred };

struct Window {
    std::string_view name{};
    std::string_view caption{}; // the window system's name for it; no title bar shows it
    int width = 0, height = 0;  // the client area, in twips
    Placement placement = Placement::Centred;
    int left = 0, top = 0;   // on the screen, in twips, for a stored placement
    std::string_view icon{}; // file name in assets/; empty for none
};

// Within a container, a control later in `controls` lies in front of an earlier one, and each
// container comes before what it holds.
struct Form {
    Window window{};
    std::span<const Control> controls{};
};

// The control of that name and array index; a name no control has is a fault of the caller.
constexpr const Control& control(const Form& form, std::string_view name, int index = -1) {
    for (const Control& c : form.controls)
        if (c.name == name && c.index == index)
            return c;
    throw std::out_of_range("no such control");
}

// The container `c` lies in, or nullptr when it lies on the window.
constexpr const Control* containerOf(const Form& form, const Control& c) {
    return c.container.empty() ? nullptr : &control(form, c.container);
}

// Where `c` lies on the window's client area, in pixels: its own place plus, for each
// container it lies in, the container's place and border.
constexpr PixelRect onWindow(const Form& form, const Control& c) {
    PixelRect r = pixels(c.place);
    for (const Control* outer = containerOf(form, c); outer; outer = containerOf(form, *outer)) {
        const PixelRect o = pixels(outer->place);
        const int edge = borderPixels(outer->border);
        r.left += o.left + edge;
        r.top += o.top + edge;
    }
    return r;
}

constexpr PixelRect windowPixels(const Window& w) {
    return pixels({w.left, w.top, w.width, w.height});
}

// What every form must satisfy; each form's source checks it at compile time.

// No two controls share a name and an index.
constexpr bool namesUnique(const Form& form) {
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        for (std::size_t j = i + 1; j < form.controls.size(); ++j)
            if (form.controls[i].name == form.controls[j].name &&
                form.controls[i].index == form.controls[j].index)
                return false;
    return true;
}

// Focus order is defined: no two controls share a tab index.
constexpr bool tabIndicesDistinct(const Form& form) {
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        for (std::size_t j = i + 1; j < form.controls.size(); ++j)
            if (form.controls[i].tabIndex == form.controls[j].tabIndex)
                return false;
    return true;
}

// Each container comes before what it holds and is a picture or a frame, and each control lies
// wholly inside its container's inner area. The window is no such container: the background
// picture may reach past its edges.
constexpr bool containersHold(const Form& form) {
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const Control& c = form.controls[i];
        if (c.container.empty())
            continue;
        // By position rather than by pointer: a sanitized build cannot compare addresses in a
        // constant expression.
        std::size_t at = i;
        for (std::size_t j = 0; j < i; ++j)
            if (form.controls[j].name == c.container && form.controls[j].index == -1)
                at = j;
        if (at == i || !isContainer(form.controls[at]))
            return false;
        const Control& outer = form.controls[at];
        const int edge = borderPixels(outer.border) * twipsPerPixel;
        if (c.place.left < 0 || c.place.top < 0 ||
            c.place.left + c.place.width > outer.place.width - 2 * edge ||
            c.place.top + c.place.height > outer.place.height - 2 * edge)
            return false;
    }
    return true;
}

// Pictures show an image, and only pictures do.
constexpr bool imagesOnPictures(const Form& form) {
    for (const Control& c : form.controls)
        if ((c.kind == Kind::Picture) == c.image.empty())
            return false;
    return true;
}

} // namespace quelvara::forms
