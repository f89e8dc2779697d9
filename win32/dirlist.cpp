#include "win32/dirlist.h"

#include "win32/controls.h"
#include "win32/text.h"

namespace quelvara::win32 {

namespace {

constexpr int rowHeight = 16;
constexpr int indentStep = 10; // px per level below the top of the drive
constexpr int markWidth = 16;  // the folder mark and the gap after it

COLORREF mix(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

void polygon(HDC dc, int x, int y, std::initializer_list<POINT> points, COLORREF fill,
             COLORREF edge) {
    POINT placed[8];
    int n = 0;
    for (const POINT& p : points)
        placed[n++] = {x + p.x, y + p.y};
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, placed, n);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// A folder in the list's own colour, so that it shows on black: a closed one is a plain body
// with a tab; an open one has its front flap tilted forward in front of a darker back.
void folderMark(HDC dc, int x, int y, bool open, COLORREF colour) {
    const COLORREF light = mix(colour, RGB(0xFF, 0xFF, 0xFF));
    const COLORREF dark = mix(colour, RGB(0x00, 0x00, 0x00));
    polygon(dc, x, y, {{1, 13}, {1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}}, open ? dark : colour,
            light);
    if (open)
        polygon(dc, x, y, {{1, 13}, {4, 7}, {15, 7}, {12, 13}}, colour, light);
}

} // namespace

DirList::DirList(HWND listBox, COLORREF background, COLORREF text)
    : list_(listBox), background_(background), text_(text) {
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, rowHeight);
    hook(list_, [this](HWND, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        switch (message) {
        case WM_MOUSEMOVE:
            if (pointerMoved && pointerReallyMoved())
                pointerMoved();
            break;
        case WM_GETDLGCODE:
            // Enter opens the highlighted entry rather than going to the window.
            if (l && reinterpret_cast<const MSG*>(l)->message == WM_KEYDOWN && w == VK_RETURN)
                return DLGC_WANTALLKEYS;
            break;
        case WM_KEYDOWN:
            if (w == VK_RETURN) {
                openRow(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
                return 0;
            }
            break;
        case WM_CHAR:
            if (w == L'\r')
                return 0;
            break;
        default:
            break;
        }
        return std::nullopt;
    });
}

bool DirList::setPath(const std::string& requested) {
    if (requested.empty()) {
        lastError_ = "no directory was named";
        return false;
    }
    const std::string plain = platform::normalPath(requested);
    const std::string directory = model::listedPath(model::windowsTop(plain), plain, '\\');
    platform::Listing listing = platform::listSubdirectories(directory);
    if (listing.error) {
        lastError_ = *listing.error;
        return false;
    }
    lastError_.clear();
    const bool changed = directory != path_;
    path_ = directory;
    rebuild(std::move(listing.entries));
    if (changed && pathChanged)
        pathChanged();
    return true;
}

void DirList::rebuild(std::vector<platform::Subdirectory> subdirectories) {
    rows_ = model::directoryRows(model::windowsTop(path_), path_, subdirectories, '\\');
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    int openRow = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(rows_[i].text).c_str()));
        if (rows_[i].open)
            openRow = static_cast<int>(i);
    }
    SendMessageW(list_, LB_SETCURSEL, openRow, 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void DirList::command(int code) {
    if (code == LBN_DBLCLK)
        openRow(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
}

void DirList::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // A copy: opening rebuilds the rows.
    const std::string target = rows_[static_cast<std::size_t>(row)].path;
    if (!setPath(target) && openFailed)
        openFailed(lastError_);
}

void DirList::draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool selected = item.itemState & ODS_SELECTED;
    const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_;
    HBRUSH fill = CreateSolidBrush(background_);
    FillRect(dc, &area, fill);
    DeleteObject(fill);
    // The highlight and the focus mark start where the entry does, at its indent.
    RECT marked = area;
    if (item.itemID < rows_.size()) {
        const model::DirRow& row = rows_[item.itemID];
        const int x = area.left + 2 + row.depth * indentStep;
        marked.left = x - 1;
        if (selected)
            FillRect(dc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
        folderMark(dc, x, area.top + (area.bottom - area.top - 16) / 2, row.open, text_);
        RECT label = area;
        label.left = x + markWidth + 3;
        SetTextColor(dc, fore);
        SetBkMode(dc, TRANSPARENT);
        const std::wstring shown = wide(row.text);
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &marked);
}

} // namespace quelvara::win32
