#pragma once
// The game-directory window: the background picture holds the drive list, the directory list,
// the path field, the prompt, the two Next images and the close image.

#include "forms/layout.h"
#include "forms/texts.h"

namespace quelvara::forms {

namespace detail {

inline constexpr Colour pathBackground{0x40, 0x00, 0x00};

// Everything but the background lies inside it, placed from inside its sunken border. The lit
// Next image stands 2 px right of the plain one; exactly one of them is shown at a time.
inline constexpr Control frmintroControls[] = {
    {.name = "Picture1",
     .kind = Kind::Picture,
     .place = {0, 0, 6435, 4305},
     .tabIndex = 0,
     .border = Border::Sunken3D,
     .image = "intro-background.jpg"},
    {.name = "Drive1",
     .kind = Kind::DriveList,
     .container = "Picture1",
     .place = {840, 1440, 2415, 315},
     .background = black,
     .text = darkYellow,
     .tabIndex = 1},
    {.name = "Dir1",
     .kind = Kind::DirList,
     .container = "Picture1",
     .place = {840, 1800, 5055, 1665},
     .background = black,
     .text = darkYellow,
     .tabIndex = 2},
    {.name = "picnextoff",
     .kind = Kind::Picture,
     .container = "Picture1",
     .place = {3480, 360, 2565, 1380},
     .pointer = Pointer::Arrow,
     .tabIndex = 3,
     .image = "next-off.jpg"},
    {.name = "picnexton",
     .kind = Kind::Picture,
     .container = "Picture1",
     .place = {3510, 360, 2565, 1380},
     .pointer = Pointer::Crosshair,
     .tabIndex = 4,
     .shown = false,
     .image = "next-on.jpg"},
    {.name = "Picture2",
     .kind = Kind::Picture,
     .container = "Picture1",
     .place = {6045, 0, 300, 300},
     .pointer = Pointer::Crosshair,
     .tabIndex = 5,
     .image = "close.jpg"},
    {.name = "txtpath",
     .kind = Kind::TextField,
     .container = "Picture1",
     .place = {1080, 3480, 4575, 285},
     .caption = texts::pathPrompt,
     .background = pathBackground,
     .text = lightGrey,
     .tabIndex = 6,
     .border = Border::Sunken3D},
    {.name = "Label1",
     .kind = Kind::Label,
     .container = "Picture1",
     .place = {780, 720, 2610, 495},
     .caption = texts::promptCaption,
     .background = black,
     .text = white,
     .font = Font{"MS Sans Serif", 9.75, 400},
     .tabIndex = 7},
};

} // namespace detail

inline constexpr Form frmintro{
    .window = {.name = "frmintro",
               .width = 6390,
               .height = 4260,
               .placement = Placement::Stored,
               .left = 3795,
               .top = 3780},
    .controls = detail::frmintroControls,
};

} // namespace quelvara::forms
