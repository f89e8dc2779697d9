#pragma once
// The Windows program's part of the run: its two windows, on the system's standard controls,
// made, shown and hidden as the shell says (model/shell.h), their images' and the window
// system's requests handed to it.

#include "model/shell.h"
#include "win32/frmintro.h"
#include "win32/frmmain.h"

#include <windows.h>

#include <memory>

namespace quelvara::win32 {

class FrontEnd final : public model::FrontEnd {
public:
    FrontEnd();
    ~FrontEnd() override;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // The windows' own keyboard handling; true when the message was handled there.
    bool translate(MSG& message);

    // Null until the shell has made it.
    frmintro* intro() const { return intro_.get(); }
    // Null until the player has gone on from the game-directory window.
    frmmain* selection() const { return main_.get(); }

    void makeIntro(const model::Environment& environment, model::Requests& requests) override;
    void showIntro() override;
    void hideIntro() override;
    std::string pathText() const override;
    void makeSelection(addons::Locations where, addons::FileServices& files,
                       model::Requests& requests) override;
    void showSelection() override;
    void minimiseSelection() override;

private:
    std::unique_ptr<frmintro> intro_;
    std::unique_ptr<frmmain> main_;
};

} // namespace quelvara::win32
