#pragma once
#include "forms/layout.h"

#include <QWidget>

namespace quelvara::ui {

// What both windows share: a fixed, borderless top-level panel without a taskbar entry, of the
// stored size, name, caption and icon, at its stored place or centred on the screen (moved onto
// the screen where it would not be on it, its top right corner first), that takes
// the keyboard when it is shown, drawn in the panel style (the first panel makes it the
// application's style). A close request from the window system ends the program, like the
// close image, so the program never runs on with no window shown.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelWindow(const forms::Window& stored, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

signals:
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A minimised panel takes a taskbar entry, so the player can bring it back by the desktop's
    // usual means; it gives the entry up again once restored.
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quelvara::ui
