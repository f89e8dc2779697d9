#pragma once
// What a screen reader must be told of each control of the stored windows beyond its words, by
// both programs alike (the Linux program over AT-SPI, the Windows program through MSAA): whether
// it takes the keyboard, whether it is there only to be read, and what acting on it does. The
// moment's states (focused, checked or mixed, hidden, unavailable) follow the control itself;
// each program's tree test reads them, and these, off its own controls.

#include "forms/layout.h"

namespace quelvara::testing {

enum class Act {
    None,  // nothing to press or tick
    Press, // a push button, or an image that acts when clicked
    Tick,  // a check box: checked when unticked, unchecked when ticked
};

struct Told {
    bool focusable;
    bool readOnly;
    Act act;
};

constexpr Told toldOf(const forms::Control& c) {
    switch (c.kind) {
    case forms::Kind::Picture:
        // An image that acts when clicked shows the crosshair; the others are pictures.
        return c.pointer == forms::Pointer::Crosshair ? Told{true, false, Act::Press}
                                                      : Told{true, true, Act::None};
    case forms::Kind::DriveList:
    case forms::Kind::DirList:
    case forms::Kind::TextField:
        return {true, false, Act::None};
    case forms::Kind::Label:
        return {false, true, Act::None};
    case forms::Kind::Frame:
        return {false, false, Act::None};
    case forms::Kind::CheckBox:
        return {true, false, Act::Tick};
    case forms::Kind::PushButton:
        return {true, false, Act::Press};
    }
    return {false, false, Act::None};
}

} // namespace quelvara::testing
