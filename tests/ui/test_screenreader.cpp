// What a screen reader is told of every control's states and of what acting on it does, as the
// Linux program tells it over AT-SPI: the same account as the Windows program's
// (tests/win32/test_accessibility.cpp), from the same table, read off the controls at the moment.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "support/told.h"
#include "ui/frmintro.h"
#include "ui/frmmain.h"
#include "ui/picturebox.h"

#include "support/memoryfiles.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quelvara;

namespace {

QWidget* widgetOf(QWidget& window, const forms::Control& c) {
    const QString name = QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()));
    for (QWidget* w : window.findChildren<QWidget*>(name))
        if (c.index < 0 || w->property("index").toInt() == c.index)
            return w;
    return nullptr;
}

QString statesText(const QAccessible::State& s) {
    QStringList out;
    // A greyed box is checked to Qt as well; a screen reader hears it as mixed alone.
    const std::pair<bool, const char*> states[] = {{s.focusable && !s.disabled, "focusable"},
                                                   {s.focused, "focused"},
                                                   {s.checked && !s.checkStateMixed, "checked"},
                                                   {s.checkStateMixed, "mixed"},
                                                   {s.invisible, "invisible"},
                                                   {s.disabled, "unavailable"},
                                                   {s.readOnly, "read-only"}};
    for (const auto& [set, name] : states)
        if (set)
            out << QLatin1String(name);
    return out.join(QStringLiteral(", "));
}

// What every control must tell at this moment: its kind's part, and the moment's states read
// off the widget the way the player sees it.
void checkEveryControl(QWidget& window, const forms::Form& form) {
    for (const forms::Control& c : form.controls) {
        QWidget* w = widgetOf(window, c);
        QVERIFY2(w != nullptr, c.name.data());
        const testing::Told kind = testing::toldOf(c);
        auto* box = qobject_cast<QCheckBox*>(w);
        const Qt::CheckState tick = box ? box->checkState() : Qt::Unchecked;
        QStringList expected;
        if (kind.focusable && w->isEnabled())
            expected << QStringLiteral("focusable");
        if (w->hasFocus())
            expected << QStringLiteral("focused");
        if (tick == Qt::Checked)
            expected << QStringLiteral("checked");
        if (tick == Qt::PartiallyChecked)
            expected << QStringLiteral("mixed");
        if (!w->isVisible())
            expected << QStringLiteral("invisible");
        if (!w->isEnabled())
            expected << QStringLiteral("unavailable");
        if (kind.readOnly)
            expected << QStringLiteral("read-only");
        const QByteArray name = QByteArray(c.name.data(), static_cast<qsizetype>(c.name.size())) +
                                " " + QByteArray::number(c.index);
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(w);
        QVERIFY(told != nullptr);
        QVERIFY2(statesText(told->state()) == expected.join(QStringLiteral(", ")),
                 name + ": " + statesText(told->state()).toUtf8());
        // None for an unavailable control.
        const QStringList actions =
            told->actionInterface() ? told->actionInterface()->actionNames() : QStringList();
        QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction()) ==
                     (kind.act == testing::Act::Press && w->isEnabled()),
                 name);
        QVERIFY2(actions.contains(QAccessibleActionInterface::toggleAction()) ==
                     (kind.act == testing::Act::Tick && w->isEnabled()),
                 name);
    }
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    // The lit Next hidden, then shown.
    void theGameDirectoryWindow() {
        ui::frmintro window({}, QDir::tempPath().toStdString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkEveryControl(window, forms::frmintro);
        QVERIFY(QAccessible::queryAccessibleInterface(window.picnexton)->state().invisible);
        window.picnexton->show();
        window.txtpath->setFocus();
        QTRY_VERIFY(window.txtpath->hasFocus());
        checkEveryControl(window, forms::frmintro);
        QVERIFY(!QAccessible::queryAccessibleInterface(window.picnexton)->state().invisible);
    }

    // Ticked, greyed, focused and unavailable controls.
    void theSelectionWindow() {
        testing::MemoryFileServices files;
        ui::frmmain window({[] { return std::string("G"); }, [] { return std::string("P"); }},
                           files);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkEveryControl(window, forms::frmmain);
        window.Check4[8]->setChecked(true);
        window.Check2[1]->setCheckState(Qt::PartiallyChecked);
        window.Check4[8]->setFocus();
        QTRY_VERIFY(window.Check4[8]->hasFocus());
        window.Command3->setEnabled(false);
        checkEveryControl(window, forms::frmmain);
        QVERIFY(QAccessible::queryAccessibleInterface(window.Check4[8])->state().checked);
        QVERIFY(QAccessible::queryAccessibleInterface(window.Check2[1])->state().checkStateMixed);
        QVERIFY(QAccessible::queryAccessibleInterface(window.Command3)->state().disabled);
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "test_screenreader.moc"
