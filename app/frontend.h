#pragma once
// The Linux program's part of the run: its two windows, in Qt, made, shown and hidden as the
// shell says (model/shell.h), their images' and the window system's requests handed to it.

#include "model/shell.h"

#include <memory>

namespace quelvara::ui {
class frmintro;
class frmmain;
} // namespace quelvara::ui

namespace quelvara::app {

class FrontEnd final : public model::FrontEnd {
public:
    FrontEnd();
    ~FrontEnd() override;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Null until the shell has made it.
    ui::frmintro* intro() const { return intro_.get(); }
    // Null until the player has gone on from the game-directory window.
    ui::frmmain* selection() const { return main_.get(); }

    void makeIntro(const model::Environment& environment, model::Requests& requests) override;
    void showIntro() override;
    void hideIntro() override;
    std::string pathText() const override;
    void makeSelection(addons::Locations where, addons::FileServices& files,
                       model::Requests& requests) override;
    void showSelection() override;
    void minimiseSelection() override;

private:
    std::unique_ptr<ui::frmintro> intro_;
    std::unique_ptr<ui::frmmain> main_;
};

} // namespace quelvara::app
