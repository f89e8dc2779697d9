#pragma once
// The failure message's layout, for both front ends: unlike the stored windows it follows the
// screen and the player's own font, so its sizes are given in characters of that font and in
// shares of the screen rather than in twips.

#include "forms/layout.h"

namespace quelvara::forms::message {

// The text is as wide as this many average characters of its font, where the screen has room,
// but never wider than this share of the screen's width...
inline constexpr int columns = 72;
inline constexpr int widthShare = 75; // per cent
// ...and as high as its lines need, up to this share of the screen's height: the rest scrolls,
// and the player can make the message larger.
inline constexpr int heightShare = 60; // per cent
// Made smaller by the player, the text keeps room for this many characters and lines.
inline constexpr int leastColumns = 20;
inline constexpr int leastLines = 3;

// Its face: none named, the desktop's own face for messages at the size the player chose,
// where the stored windows keep their fixed dialog face (forms::dialogFont).
inline constexpr Font font{};

} // namespace quelvara::forms::message
