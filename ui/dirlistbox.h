#pragma once
// The directory list: the open directory with the directories above it, from the top of the
// drive down, and the subdirectories in it. Highlighting an entry (a click, the arrow keys)
// changes nothing; opening it (a double-click, Enter) makes it the open directory.

#include "platform/directories.h"
#include "platform/drives.h"

#include <QIcon>
#include <QListWidget>

#include <string>
#include <vector>

namespace quelvara::ui {

class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The entries and their folders in these colours; an invalid colour keeps the standard one.
    void setColours(const QColor& background, const QColor& text);

    // The folders and the indent of the tree at this scale of their standard size.
    void setScale(double scale);
    int indentStep() const { return indentStep_; }

    // Which drive's root is the top of the list. Only what the list shows changes; the
    // program writes the path next (setPath), and that reports the change. A directory
    // outside the drive's root is shown from the root of the file system.
    void setDrive(const platform::Drive& drive);

    // The full path of the open directory. It ends in a separator only at the top of a
    // drive (its root, or "/"); everywhere else it has none. Empty until a path was set.
    QString path() const;
    // The same path as the bytes on disk, for names that are not valid UTF-8 (path() shows
    // those with replacement characters).
    std::string nativePath() const;

    // Opens the directory and lists it afresh. pathChanged is raised before this returns
    // whenever the path changes (writing the open path again raises nothing). When the
    // directory cannot be opened nothing changes, nothing is raised and the result is false;
    // lastError() then tells why. A relative path is taken from the working directory; "."
    // and ".." are resolved by their names, not by the disk.
    bool setPath(const QString& path);
    bool setPath(const std::string& path);
    bool setPath(const char* path) { return setPath(std::string(path)); }

    // Why the latest opening failed, for the player.
    QString lastError() const { return lastError_; }

signals:
    void pathChanged(const QString& path);
    // The player opened an entry that cannot be opened; the list stays as it was.
    void openFailed(const QString& reason);
    void pointerMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool open(const std::string& requested);
    void openRow(int row);
    void rebuild();

    QIcon openFolder_;
    QIcon closedFolder_;
    QStyle* scrollStyle_; // the scroll bars' own, owned by the list
    std::string driveRoot_ = "/";
    std::string directory_; // the open directory, normalised, no closing separator
    std::string reported_;  // the path as last reported
    std::vector<platform::Subdirectory> subdirectories_;
    std::vector<std::string> rowPaths_;
    QString lastError_;
    int indentStep_;
};

} // namespace quelvara::ui
