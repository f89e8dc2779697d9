#include "ui/dirlistbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace quelvara::ui {

namespace {

constexpr int depthRole = Qt::UserRole;
constexpr int indentStep = 10; // px per level of the tree

// Entries stand indented by their depth below the top of the drive, like a tree without lines.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
    static int indent(const QModelIndex& index) {
        return index.data(depthRole).toInt() * indentStep;
    }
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
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

DirListBox::DirListBox(QWidget* parent)
    : QListWidget(parent), openFolder_(folderIcon(true, palette().color(QPalette::Text))),
      closedFolder_(folderIcon(false, palette().color(QPalette::Text))) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(16, 16));
    // The colours are the list's; its scroll bars keep the standard look whatever colours
    // the window gives the list, so that they stay visible on black.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        QPalette standard = QApplication::palette(bar);
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                standard.setBrush(g, r, standard.brush(g, r));
            }
        bar->setPalette(standard);
    }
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

void DirListBox::setDrive(const platform::Drive& drive) {
    driveRoot_ = platform::normalPath(drive.root.empty() ? std::string("/") : drive.root);
    if (!directory_.empty())
        rebuild();
}

std::string DirListBox::topOf(const std::string& directory) const {
    if (driveRoot_ == "/" || directory == driveRoot_)
        return driveRoot_;
    if (directory.size() > driveRoot_.size() &&
        directory.compare(0, driveRoot_.size(), driveRoot_) == 0 &&
        directory[driveRoot_.size()] == '/')
        return driveRoot_;
    return "/";
}

std::string DirListBox::nativePath() const {
    if (directory_.empty() || directory_ == "/" || directory_ != topOf(directory_))
        return directory_;
    return directory_ + '/';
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
    const std::string top = topOf(directory_);

    auto add = [this](const std::string& shown, const std::string& rowPath, int depth,
                      const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString::fromStdString(shown), this);
        item->setData(depthRole, depth);
        rowPaths_.push_back(rowPath);
    };

    // The top of the drive reads as its path, with the closing separator of a drive's top.
    add(platform::displayName(top == "/" ? top : top + '/'), top, 0, openFolder_);
    int depth = 1;
    for (std::size_t at = top.size(); at < directory_.size();) {
        const std::size_t start = directory_[at] == '/' ? at + 1 : at;
        const std::size_t end = std::min(directory_.find('/', start), directory_.size());
        add(platform::displayName(std::string_view(directory_).substr(start, end - start)),
            directory_.substr(0, end), depth++, openFolder_);
        at = end;
    }
    const int openRowIndex = count() - 1;
    const std::string parent = directory_ == "/" ? std::string() : directory_;
    for (const auto& sub : subdirectories_)
        add(sub.display, parent + '/' + sub.name, depth, closedFolder_);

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
