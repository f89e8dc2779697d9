#include "win32/dirlist.h"

#include "win32/hook.h"
#include "win32/text.h"

#include <algorithm>

namespace quelvara::win32 {

namespace {

// At the standard density; the list scales them to its own.
constexpr int rowHeight = 16;
constexpr int indentStep = 10; // px per level below the top of the drive
constexpr int markWidth = 16;  // the folder mark and the gap after it

// The focus mark's two lines.
constexpr COLORREF focusLight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF focusDark = RGB(0x00, 0x00, 0x00);

COLORREF mix(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

// Points of a mark drawn on the 16-pixel grid of the standard density, at `dpi`.
void polygon(HDC dc, int x, int y, int dpi, std::initializer_list<POINT> points, HBRUSH fill) {
    POINT placed[8];
    int n = 0;
    for (const POINT& p : points)
        placed[n++] = {x + MulDiv(p.x, dpi, 96), y + MulDiv(p.y, dpi, 96)};
    const Selected brush(dc, fill);
    Polygon(dc, placed, n);
}

} // namespace

DirList::DirList(HWND listBox, COLORREF background, COLORREF text, PointerMoves& moves)
    : list_(listBox), moves_(moves), text_(text), fill_(CreateSolidBrush(background)),
      body_(CreateSolidBrush(text)), back_(CreateSolidBrush(mix(text, RGB(0x00, 0x00, 0x00)))),
      edge_(CreatePen(PS_SOLID, 1, mix(text, RGB(0xFF, 0xFF, 0xFF)))) {
    setDensity(96);
    hook(list_, [this](HWND, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        switch (message) {
        case WM_MOUSEMOVE:
            if (pointerMoved && moves_.reallyMoved())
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

void DirList::setDensity(int dpi) {
    dpi_ = dpi;
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, MulDiv(rowHeight, dpi, 96));
}

// A folder in the list's own colour, so that it shows on black: a closed one is a plain body
// with a tab; an open one has its front flap tilted forward in front of a darker back.
void DirList::folderMark(HDC dc, int x, int y, bool open) const {
    const Selected pen(dc, edge_.get());
    polygon(dc, x, y, dpi_, {{1, 13}, {1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}},
            open ? back_.get() : body_.get());
    if (open)
        polygon(dc, x, y, dpi_, {{1, 13}, {4, 7}, {15, 7}, {12, 13}}, body_.get());
}

void DirList::draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool selected = item.itemState & ODS_SELECTED;
    const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_;
    FillRect(dc, &area, fill_.get());
    // The highlight and the focus mark start where the entry does, at its indent.
    RECT marked = area;
    if (item.itemID < rows_.size()) {
        const model::DirRow& row = rows_[item.itemID];
        const int x = area.left + MulDiv(2 + row.depth * indentStep, dpi_, 96);
        marked.left = x - 1;
        if (selected)
            FillRect(dc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
        folderMark(dc, x, area.top + (area.bottom - area.top - MulDiv(16, dpi_, 96)) / 2, row.open);
        RECT label = area;
        label.left = x + MulDiv(markWidth + 3, dpi_, 96);
        SetTextColor(dc, fore);
        SetBkMode(dc, TRANSPARENT);
        const std::wstring shown = wide(row.text);
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    }
    // The focused list shows it plainly, as the Linux program does: the highlighted entry in a
    // white frame with a black line inside it, which shows on the highlight and on black alike.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        // Each line a pixel wide at the standard density, wider with it.
        const int width = std::max(1, MulDiv(1, dpi_, 96));
        const auto frame = [dc, width, &marked](COLORREF colour) {
            const OwnedBrush line(CreateSolidBrush(colour));
            for (int i = 0; i < width; ++i) {
                FrameRect(dc, &marked, line.get());
                InflateRect(&marked, -1, -1);
            }
        };
        frame(focusLight);
        frame(focusDark);
    }
}

} // namespace quelvara::win32
