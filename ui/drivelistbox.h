#pragma once
// The drive list: the drives a player can pick, each by its label. What a pick leads to is the
// window's.

#include "platform/drives.h"

#include <QComboBox>

#include <vector>

namespace quelvara::ui {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The field and the open list in these colours; an invalid colour keeps the standard one.
    void setColours(const QColor& background, const QColor& text);

    // Offers these drives; the first one becomes the current drive, without a change event.
    void setDrives(std::vector<platform::Drive> drives);
    const std::vector<platform::Drive>& drives() const { return drives_; }

    // The current drive's index (-1 when there are no drives) and the drive itself; its label
    // is the text the list shows.
    int currentDrive() const { return current_; }
    platform::Drive drive() const { return driveAt(current_); }
    // An empty drive for an index out of range.
    platform::Drive driveAt(int index) const;

    // Makes a drive current as the program does it: no change event. An index out of range
    // changes nothing.
    void setCurrentDrive(int index);

signals:
    // The player picked another drive (with the pointer, the keyboard or the wheel).
    void driveChanged();

private:
    void picked(int index);
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(drives_.size()); }

    std::vector<platform::Drive> drives_;
    int current_ = -1;
};

} // namespace quelvara::ui
