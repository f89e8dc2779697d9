#pragma once
// The directory list, on a standard list box that it draws itself: the open directory with the
// directories above it, from the top of the drive down (open folders), and its subdirectories
// (closed folders). A click or an arrow key only highlights an entry; a double-click or Enter
// opens it.

#include "model/dirrows.h"
#include "win32/controls.h"
#include "win32/scoped.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace quelvara::win32 {

class DirList {
public:
    // Takes over `listBox`, an owner-drawn list box, in these colours; its pointer moves count
    // as `moves`, the window's record of the pointer, tells.
    DirList(HWND listBox, COLORREF background, COLORREF text, PointerMoves& moves);
    DirList(const DirList&) = delete;
    DirList& operator=(const DirList&) = delete;

    HWND window() const { return list_; }

    // The full path of the open directory; a closing backslash only at the top of a drive.
    // Empty until a path was set.
    const std::string& path() const { return path_; }

    // Opens the directory and lists it afresh; pathChanged runs before this returns whenever
    // the path changes. When the directory cannot be opened nothing changes and the result is
    // false; lastError() then says why.
    bool setPath(const std::string& path);
    const std::string& lastError() const { return lastError_; }

    std::function<void()> pathChanged;
    // The player opened an entry that cannot be opened; the list stays as it was.
    std::function<void(const std::string& reason)> openFailed;
    std::function<void()> pointerMoved;

    // The window passes on what the list box asks of its parent.
    void command(int code);
    void draw(const DRAWITEMSTRUCT& item) const;

    // Rows, indents and folder marks for the screen density `dpi`.
    void setDensity(int dpi);

private:
    void rebuild(std::vector<platform::Subdirectory> subdirectories);
    void openRow(int row);
    void folderMark(HDC dc, int x, int y, bool open) const;

    HWND list_;
    PointerMoves& moves_;
    COLORREF text_;
    // Made once, for every row drawn.
    OwnedBrush fill_;
    OwnedBrush body_;
    OwnedBrush back_;
    Owned<HPEN, DeleteObject> edge_;
    int dpi_ = 96;
    std::string path_;
    std::vector<model::DirRow> rows_;
    std::string lastError_;
};

} // namespace quelvara::win32
