#include "ui/drivelistbox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QSignalBlocker>

namespace quelvara::ui {

namespace {

QPalette listColours(QPalette colours, const QColor& background, const QColor& foreground) {
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (background.isValid())
            for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                colours.setColor(group, role, background);
        if (foreground.isValid())
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                colours.setColor(group, role, foreground);
        // The highlighted drive as the directory list highlights: light yellow on deep red.
        colours.setColor(group, QPalette::Highlight, QColor(0x80, 0x00, 0x00));
        colours.setColor(group, QPalette::HighlightedText, QColor(0xF0, 0xF0, 0x60));
    }
    return colours;
}

// What a screen reader knows of the list: on this desktop the toolkit names a drop-down list
// by the entry it shows, so the list is named by its own accessible name here, with the drive
// as its value, and its open list as its one child.
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(DriveListBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return list()->currentText();
        if (t == QAccessible::Name && !list()->accessibleName().isEmpty())
            return list()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    DriveListBox* list() const { return static_cast<DriveListBox*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String(DriveListBox::staticMetaObject.className()))
        return nullptr;
    auto* list = qobject_cast<DriveListBox*>(object);
    return list != nullptr ? new DriveListAccessible(list) : nullptr;
}

} // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    static const bool known = (QAccessible::installFactory(&accessibleFor), true);
    (void)known;
    view()->setAccessibleName(QStringLiteral("Drives"));
    // activated() comes only from the player, never from the program's own changes.
    connect(this, &QComboBox::activated, this, &DriveListBox::picked);
}

void DriveListBox::setColours(const QColor& background, const QColor& text) {
    setPalette(listColours(palette(), background, text));
    // The open list is a window of its own and does not inherit the colours by itself.
    view()->setPalette(listColours(view()->palette(), background, text));
}

void DriveListBox::setDrives(std::vector<platform::Drive> drives) {
    drives_ = std::move(drives);
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& d : drives_)
        addItem(QString::fromStdString(d.label));
    current_ = drives_.empty() ? -1 : 0;
    setCurrentIndex(current_);
}

platform::Drive DriveListBox::driveAt(int index) const {
    return valid(index) ? drives_[static_cast<std::size_t>(index)] : platform::Drive{};
}

void DriveListBox::setCurrentDrive(int index) {
    if (!valid(index))
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    current_ = index;
}

void DriveListBox::picked(int index) {
    if (index == current_ || !valid(index))
        return;
    current_ = index;
    emit driveChanged();
}

} // namespace quelvara::ui
