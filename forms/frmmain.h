#pragma once
// The add-on selection window: over the background picture, the four add-on groups, each a
// frame with one check box per add-on option and an Install and an UnInstall button, and the
// minimise and close images. Every caption is the words' (forms/texts.h).

#include "addons/catalogue.h"
#include "forms/groups.h"
#include "forms/layout.h"
#include "forms/texts.h"

#include <cstddef>

namespace quelvara::forms {

namespace detail {

using addons::GroupId;

inline constexpr int frameLeft = 975;
inline constexpr int frameWidth = 6645;
inline constexpr int buttonLeft = 4875;
inline constexpr int buttonWidth = 1380;
inline constexpr int buttonHeight = 375;

constexpr int boxHeight(GroupId id) {
    return id == GroupId::SquadAddons || id == GroupId::SquadBanners ? 255 : 195;
}

constexpr Control frame(GroupId id, int top, int height, int tabIndex) {
    return {.name = controlsOf(id).frame,
            .kind = Kind::Frame,
            .container = "Picture1",
            .place = {frameLeft, top, frameWidth, height},
            .caption = texts::wordsOf(id).frameCaption,
            .background = black,
            .text = lightGrey,
            .tabIndex = tabIndex};
}

// The check box of the group's option `index`, showing that option's caption.
constexpr Control box(GroupId id, int index, int left, int top, int width, int tabIndex) {
    return {.name = controlsOf(id).checkArray,
            .index = index,
            .kind = Kind::CheckBox,
            .container = controlsOf(id).frame,
            .place = {left, top, width, boxHeight(id)},
            .caption = texts::optionCaption(id, static_cast<std::size_t>(index)),
            .background = black,
            .text = white,
            .tabIndex = tabIndex};
}

constexpr Control button(std::string_view name, std::string_view caption, GroupId id, int top,
                         int tabIndex) {
    return {.name = name,
            .kind = Kind::PushButton,
            .container = controlsOf(id).frame,
            .place = {buttonLeft, top, buttonWidth, buttonHeight},
            .caption = caption,
            .pointer = Pointer::Crosshair,
            .tabIndex = tabIndex};
}

constexpr Control install(GroupId id, int top, int tabIndex) {
    return button(controlsOf(id).installButton, texts::installCaption, id, top, tabIndex);
}

constexpr Control uninstall(GroupId id, int top, int tabIndex) {
    return button(controlsOf(id).uninstallButton, texts::uninstallCaption, id, top, tabIndex);
}

// A banner preview: over the right end of its squad-banner check box, in front of it, so that
// a click on the preview is the preview's and leaves the tick alone.
constexpr Control preview(std::string_view name, int left, int top, int tabIndex,
                          std::string_view image) {
    return {.name = name,
            .kind = Kind::Picture,
            .container = controlsOf(GroupId::SquadBanners).frame,
            .place = {left, top, 180, 120},
            .background = black,
            .tabIndex = tabIndex,
            .image = image};
}

constexpr GroupId banners = GroupId::SquadBanners;
constexpr GroupId sounds = GroupId::ThemedSounds;
constexpr GroupId graphics = GroupId::ThemedGraphics;
constexpr GroupId squad = GroupId::SquadAddons;

// The groups in screen order, top to bottom; within a frame the check-box indices run down
// each column, then on to the next column. The squad add-ons' fourth row lies 210 below the
// third, not 240.
inline constexpr Control frmmainControls[] = {
    {.name = "Picture1",
     .kind = Kind::Picture,
     .place = {0, 0, 8505, 8505},
     .tabIndex = 0,
     .image = "main-background.jpg"},
    {.name = "Picture3",
     .kind = Kind::Picture,
     .container = "Picture1",
     .place = {7215, 120, 300, 300},
     .pointer = Pointer::Crosshair,
     .tabIndex = 2,
     .image = "minimise.jpg"},
    {.name = "Picture2",
     .kind = Kind::Picture,
     .container = "Picture1",
     .place = {7605, 120, 300, 300},
     .pointer = Pointer::Crosshair,
     .tabIndex = 1,
     .image = "close.jpg"},

    frame(banners, 1650, 1095, 14),
    box(banners, 0, 390, 360, 1770, 15),
    box(banners, 1, 390, 600, 1965, 16),
    box(banners, 2, 2730, 360, 1770, 17),
    box(banners, 3, 2730, 600, 1770, 18),
    install(banners, 240, 19),
    uninstall(banners, 600, 20),

    frame(sounds, 2850, 1515, 34),
    box(sounds, 0, 390, 300, 990, 37),
    box(sounds, 1, 390, 600, 990, 38),
    box(sounds, 2, 390, 900, 1185, 39),
    box(sounds, 3, 390, 1200, 1185, 40),
    box(sounds, 4, 1950, 300, 990, 41),
    box(sounds, 5, 1950, 600, 990, 42),
    box(sounds, 6, 1950, 900, 990, 43),
    box(sounds, 7, 1950, 1200, 990, 44),
    box(sounds, 8, 3510, 300, 990, 45),
    box(sounds, 9, 3510, 600, 990, 46),
    box(sounds, 10, 3510, 900, 1185, 47),
    box(sounds, 11, 3510, 1200, 795, 48),
    install(sounds, 450, 36),
    uninstall(sounds, 900, 35),

    frame(graphics, 4500, 1365, 25),
    box(graphics, 0, 390, 450, 1575, 26),
    box(graphics, 1, 390, 750, 1575, 27),
    box(graphics, 2, 390, 1050, 1575, 28),
    box(graphics, 3, 2730, 450, 1575, 31),
    box(graphics, 4, 2730, 750, 1575, 32),
    box(graphics, 5, 2730, 1050, 1575, 33),
    install(graphics, 300, 29),
    uninstall(graphics, 750, 30),

    frame(squad, 6000, 1455, 3),
    box(squad, 0, 390, 360, 1770, 5),
    box(squad, 1, 390, 600, 1770, 7),
    box(squad, 2, 390, 840, 1770, 8),
    box(squad, 3, 390, 1050, 2160, 9),
    box(squad, 4, 2730, 360, 1770, 10),
    box(squad, 5, 2730, 600, 1770, 11),
    box(squad, 6, 2730, 840, 1770, 12),
    box(squad, 7, 2730, 1050, 1965, 13),
    install(squad, 360, 6),
    uninstall(squad, 840, 4),

    preview("Picture4", 1950, 415, 21, "banner-official.bmp"),
    preview("Picture5", 1950, 650, 22, "banner-cadet.bmp"),
    preview("Picture6", 4290, 450, 23, "banner-turret-lower.bmp"),
    preview("Picture7", 4290, 600, 24, "banner-turret-top.bmp"),
};

} // namespace detail

// The client area is one pixel row shorter than the background picture.
inline constexpr Form frmmain{
    .window = {.name = "frmmain",
               .width = 8505,
               .height = 8490,
               .placement = Placement::Centred,
               .icon = "quelvara.ico"},
    .controls = detail::frmmainControls,
};

} // namespace quelvara::forms
