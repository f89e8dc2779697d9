#pragma once
// The one message after an Install or UnInstall in which files failed: each cause first, what
// the player can do about it and the files it cost, in text the player can select and copy, in
// a dialog that can be made larger.

#include "forms/texts.h"

#include <QDialog>

class QTextEdit;
class QPushButton;

namespace quelvara::ui {

class FailureDialog : public QDialog {
    Q_OBJECT
public:
    FailureDialog(const forms::texts::Message& message, QWidget* parent);

    QTextEdit* text() const { return text_; }
    // The text as the player reads and copies it, and as a screen reader reads it.
    QString plainText() const;
    QPushButton* ok() const { return ok_; }

    // Closes and hands the keyboard back to the window it came from: a window without a
    // taskbar entry is not given it again by every window manager.
    void done(int result) override;

private:
    QTextEdit* text_;
    QPushButton* ok_;
};

} // namespace quelvara::ui
