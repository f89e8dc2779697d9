#pragma once
#include "forms/layout.h"
#include "forms/screen.h"

#include <QWidget>

class QScreen;

namespace quelvara::ui {

// What both windows share: a fixed, borderless top-level panel without a taskbar entry, of the
// stored size, name, caption and icon, at its stored place or centred on the screen (moved onto
// the screen where it would not be on it, its top right corner first), that takes
// the keyboard when it is shown, drawn in the panel style (the first panel makes it the
// application's style). A close request from the window system ends the program, like the
// close image, so the program never runs on with no window shown.
//
// It is drawn at its screen's scale, or, where it would not fit the work area at that scale, at
// the largest at which it fits (forms/screen.h): every place, font and image of its controls
// follows. It is laid out for the primary screen when made, and again when shown on another.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelWindow(const forms::Form& form, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    const forms::Drawing& drawing() const { return drawing_; }
    // The drawing of the panel that `widget` lies on, its drop-down lists included; for any
    // other widget the standard one, which changes nothing.
    static forms::Drawing drawingOf(const QWidget* widget);

signals:
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A minimised panel takes a taskbar entry, so the player can bring it back by the desktop's
    // usual means; it gives the entry up again once restored.
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lays the window out for `screen`, where that draws it otherwise than it is drawn.
    void drawOn(const QScreen& screen);

    const forms::Form& form_;
    forms::Drawing drawing_;
    bool laidOut_ = false;
};

} // namespace quelvara::ui
