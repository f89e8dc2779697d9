#include "ui/dirlistbox.h"

#include "model/dirrows.h"
#include "ui/panelstyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quelvara::ui {

namespace {

// The highlighted entry: light yellow on the frame's deep red, about 9:1.
const QColor selection(0x80, 0x00, 0x00);
const QColor selectedText(0xF0, 0xF0, 0x60);
// The scroll bars' handle and arrow buttons, in the frame's reds.
const QColor scrollHandle(0x60, 0x00, 0x00);
const QColor scrollEdge(0xB0, 0x10, 0x10);

constexpr int depthRole = Qt::UserRole;
constexpr int standardIndent = 10; // px per level of the tree
constexpr int folderSide = 16;

// Entries stand indented by their depth below the top of the drive, like a tree without lines.
class IndentDelegate : public QStyledItemDelegate {
public:
    explicit IndentDelegate(DirListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem moved = option;
        moved.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    int indent(const QModelIndex& index) const {
        return index.data(depthRole).toInt() * list_->indentStep();
    }

    DirListBox* list_;
};

// A folder drawn in the list's text colour, so it shows on the list's background: a closed one
// is a plain body with a tab, an open one has its front flap tilted forward in front of a
// darker back.
QIcon folderIcon(bool open, const QColor& foreground) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QColor light(0xF0, 0xF0, 0x60);
        const QColor dark(0x80, 0x80, 0x00);
        p.setPen(QPen(light, 1));
        p.setBrush(open ? dark : foreground);
        QPainterPath back;
        back.moveTo(1.5, 13.5);
        back.lineTo(1.5, 3.5);
        back.lineTo(6.0, 3.5);
        back.lineTo(7.5, 5.0);
        back.lineTo(13.5, 5.0);
        back.lineTo(13.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        if (open) {
            p.setBrush(foreground);
            const QPointF flap[] = {{1.5, 13.5}, {4.0, 7.5}, {15.0, 7.5}, {12.5, 13.5}};
            p.drawPolygon(flap, 4);
        }
        p.end();
        // A highlighted entry keeps its yellow folder, not one tinted by the highlight.
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Selected);
    }
    return icon;
}

// The scroll bars in the window's own colours, which the desktop's style would mix into a
// flat dark red: the groove in the list's background, the handle and the arrow buttons dark
// red with a red edge, the arrows in the list's text colour. What the player presses shows
// lighter.
class ScrollBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return PanelStyle::scaled(QProxyStyle::pixelMetric(metric, option, widget), widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->fillRect(bar->rect, bar->palette.color(QPalette::Window));
        const bool vertical = bar->orientation == Qt::Vertical;
        const auto part = [&](SubControl which) {
            const QRect r = subControlRect(control, option, which, widget);
            const bool down = (bar->state & State_Sunken) && (bar->activeSubControls & which);
            painter->fillRect(r, down ? scrollEdge : scrollHandle);
            painter->setPen(QPen(scrollEdge, 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            return r;
        };
        const auto arrow = [&](const QRect& r, bool towardsEnd) {
            const QPointF c = QRectF(r).center();
            const qreal h = std::min(r.width(), r.height()) / 4.0;
            QPolygonF tip;
            if (vertical && towardsEnd)
                tip << c + QPointF(-h, -h / 2) << c + QPointF(h, -h / 2) << c + QPointF(0, h / 2);
            else if (vertical)
                tip << c + QPointF(-h, h / 2) << c + QPointF(h, h / 2) << c + QPointF(0, -h / 2);
            else if (towardsEnd)
                tip << c + QPointF(-h / 2, -h) << c + QPointF(-h / 2, h) << c + QPointF(h / 2, 0);
            else
                tip << c + QPointF(h / 2, -h) << c + QPointF(h / 2, h) << c + QPointF(-h / 2, 0);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(bar->palette.color(QPalette::WindowText));
            painter->drawPolygon(tip);
            painter->setRenderHint(QPainter::Antialiasing, false);
        };
        if (bar->subControls & SC_ScrollBarSlider && bar->maximum > bar->minimum)
            part(SC_ScrollBarSlider);
        if (bar->subControls & SC_ScrollBarSubLine)
            arrow(part(SC_ScrollBarSubLine), false);
        if (bar->subControls & SC_ScrollBarAddLine)
            arrow(part(SC_ScrollBarAddLine), true);
        painter->restore();
    }
};

} // namespace

DirListBox::DirListBox(QWidget* parent)
    : QListWidget(parent), openFolder_(folderIcon(true, palette().color(QPalette::Text))),
      closedFolder_(folderIcon(false, palette().color(QPalette::Text))),
      scrollStyle_(new ScrollBarStyle), indentStep_(standardIndent) {
    scrollStyle_->setParent(this);
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Highlight, selection);
        colours.setColor(group, QPalette::HighlightedText, selectedText);
    }
    setPalette(colours);
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(folderSide, folderSide));
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setStyle(scrollStyle_);
    // The window follows the pointer over the list, not only while a button is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void DirListBox::setColours(const QColor& background, const QColor& text) {
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (background.isValid()) {
            colours.setColor(group, QPalette::Base, background);
            colours.setColor(group, QPalette::Window, background);
        }
        if (text.isValid()) {
            colours.setColor(group, QPalette::Text, text);
            colours.setColor(group, QPalette::WindowText, text);
        }
    }
    setPalette(colours);
    openFolder_ = folderIcon(true, colours.color(QPalette::Text));
    closedFolder_ = folderIcon(false, colours.color(QPalette::Text));
    if (!directory_.empty())
        rebuild();
}

void DirListBox::setScale(double scale) {
    const int side = std::max(1, qRound(folderSide * scale));
    setIconSize(QSize(side, side));
    indentStep_ = qRound(standardIndent * scale);
    doItemsLayout();
}

void DirListBox::setDrive(const platform::Drive& drive) {
    driveRoot_ = platform::normalPath(drive.root.empty() ? std::string("/") : drive.root);
    if (!directory_.empty())
        rebuild();
}

std::string DirListBox::nativePath() const {
    if (directory_.empty())
        return directory_;
    return model::listedPath(model::posixTop(driveRoot_, directory_), directory_, '/');
}

QString DirListBox::path() const {
    return QString::fromStdString(platform::displayName(nativePath()));
}

bool DirListBox::setPath(const QString& path) {
    return setPath(path.toStdString());
}

bool DirListBox::setPath(const std::string& path) {
    return open(path);
}

bool DirListBox::open(const std::string& requested) {
    if (requested.empty()) {
        lastError_ = QStringLiteral("no directory was named");
        return false;
    }
    std::string directory = platform::normalPath(requested);
    platform::Listing listing = platform::listSubdirectories(directory);
    if (listing.error) {
        lastError_ = QString::fromStdString(*listing.error);
        return false;
    }
    lastError_.clear();
    directory_ = std::move(directory);
    subdirectories_ = std::move(listing.entries);
    rebuild();
    // A change of drive can leave the directory as it was and still change the path, which
    // then gains or loses its closing separator; that is a change too.
    std::string now = nativePath();
    if (now == reported_)
        return true;
    reported_ = std::move(now);
    emit pathChanged(path());
    return true;
}

void DirListBox::rebuild() {
    clear();
    rowPaths_.clear();
    int openRowIndex = 0;
    for (model::DirRow& row : model::directoryRows(model::posixTop(driveRoot_, directory_),
                                                   directory_, subdirectories_, '/')) {
        auto* item = new QListWidgetItem(row.open ? openFolder_ : closedFolder_,
                                         QString::fromStdString(row.text), this);
        item->setData(depthRole, row.depth);
        if (row.open)
            openRowIndex = count() - 1;
        rowPaths_.push_back(std::move(row.path));
    }
    setCurrentRow(openRowIndex);
    scrollToItem(item(openRowIndex));
}

void DirListBox::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(rowPaths_.size()))
        return;
    // A copy: opening rebuilds the rows.
    const std::string target = rowPaths_[static_cast<std::size_t>(row)];
    if (!open(target))
        emit openFailed(lastError_);
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            event->accept();
            openRow(index.row());
            return;
        }
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void DirListBox::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    QListWidget::mouseMoveEvent(event);
}

} // namespace quelvara::ui
