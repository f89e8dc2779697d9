// The look both windows share, as it is drawn: the sunken 3-D border, frame captions on the
// frame line, the focus mark that shows on black and on the image buttons, and what a screen
// reader is told of a picture.

#include "ui/panelstyle.h"
#include "ui/picturebox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <cmath>

using quelvara::ui::PanelStyle;
using quelvara::ui::PictureBox;

namespace {

QPixmap blackImage(int side) {
    QPixmap image(side, side);
    image.fill(Qt::black);
    return image;
}

// The colour at a logical point of a grabbed image, whatever the screen's scale.
QColor at(const QImage& image, int x, int y) {
    const qreal scale = image.devicePixelRatio();
    return QColor(image.pixel(int(x * scale), int(y * scale)));
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double s) {
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A black panel to draw controls on, shown with the keyboard's focus marks on, as after Tab.
struct Panel {
    QWidget window;
    Panel() {
        QPalette p = window.palette();
        p.setColor(QPalette::Window, Qt::black);
        window.setPalette(p);
        window.setAutoFillBackground(true);
        window.resize(300, 200);
    }
    void show() {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setAttribute(Qt::WA_KeyboardFocusChange);
    }
    QImage grab(QWidget* w) { return w->grab().toImage(); }
};

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PanelStyle::install(); }

    // Two lines each side, as the desktop draws a sunken edge: dark grey then near black above
    // and left, white then light grey below and right. The image lies inside them.
    void sunkenBorder() {
        PictureBox picture;
        picture.setImage(blackImage(20), PictureBox::Border::Sunken);
        QCOMPARE(picture.size(), QSize(24, 24));
        const QImage drawn = picture.grab().toImage();
        const int mid = 12, last = picture.width() - 1;
        QCOMPARE(at(drawn, 0, mid), QColor(0x80, 0x80, 0x80));
        QCOMPARE(at(drawn, mid, 0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(at(drawn, 1, mid), QColor(0x40, 0x40, 0x40));
        QCOMPARE(at(drawn, mid, 1), QColor(0x40, 0x40, 0x40));
        QCOMPARE(at(drawn, last, mid), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(at(drawn, mid, last), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(at(drawn, last - 1, mid), QColor(0xD4, 0xD0, 0xC8));
        QCOMPARE(at(drawn, mid, last - 1), QColor(0xD4, 0xD0, 0xC8));
        QCOMPARE(at(drawn, 2, 2), QColor(Qt::black)); // the image itself
        QCOMPARE(picture.contentsRect(), QRect(2, 2, 20, 20));

        PictureBox plain;
        plain.setImage(blackImage(20));
        QCOMPARE(plain.size(), QSize(20, 20));
        QCOMPARE(at(plain.grab().toImage(), 0, 10), QColor(Qt::black));
    }

    // As the desktop draws a frame: the line runs through the middle of the caption, which
    // stands at its top left on the frame's own background, the line stopping around it.
    void frameCaptionOnTheLine() {
        Panel panel;
        auto* frame = new QGroupBox(QStringLiteral("-|[ Star Wars SOUND ]|-"), &panel.window);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        frame->setPalette(p);
        frame->setAutoFillBackground(true);
        frame->setGeometry(10, 10, 250, 100);
        panel.show();

        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        const QRect line = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxFrame, frame);
        QCOMPARE(label.top(), 0);
        QVERIFY(label.left() > 0 && label.left() < 16);
        QVERIFY(line.top() > label.top() && line.top() < label.bottom());

        const QImage drawn = panel.grab(frame);
        const int y = line.top();
        QCOMPARE(at(drawn, 2, y), QColor(0x80, 0x80, 0x80));                 // left of the caption
        QCOMPARE(at(drawn, label.right() + 4, y), QColor(0x80, 0x80, 0x80)); // right of it
        QCOMPARE(at(drawn, label.left(), y), QColor(Qt::black));             // the gap
        QCOMPARE(at(drawn, 0, y + 10), QColor(0x80, 0x80, 0x80));            // the left edge
    }

    // The focus mark of a check box on black: a line well over 3:1 against black around its
    // caption, shown once the keyboard moved the focus, and never without the focus.
    void focusMarkOnBlack() {
        Panel panel;
        auto* box = new QCheckBox(QStringLiteral("Walls "), &panel.window);
        QPalette p = box->palette();
        // A check box fills with the button colour.
        for (auto role : {QPalette::Window, QPalette::Button})
            p.setColor(role, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        box->setPalette(p);
        box->setAutoFillBackground(true);
        box->setGeometry(20, 20, 100, 17);
        auto* other = new QCheckBox(QStringLiteral("Alarm"), &panel.window);
        other->setGeometry(20, 60, 100, 17);
        panel.show();

        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, box);
        // The mark's top line, clear of its corners.
        const auto topLine = [&](const QImage& drawn) {
            QList<QColor> line;
            for (int x = mark.left() + 2; x < mark.right() - 1; ++x)
                line << at(drawn, x, mark.top());
            return line;
        };
        other->setFocus(Qt::TabFocusReason);
        for (const QColor& c : topLine(panel.grab(box)))
            QCOMPARE(c, QColor(Qt::black));
        box->setFocus(Qt::TabFocusReason);
        for (const QColor& c : topLine(panel.grab(box)))
            QVERIFY2(contrast(c, Qt::black) >= 3.0, qPrintable(c.name()));
    }

    // An image button shows the mark inside its edge while focused; another picture does not.
    void focusMarkOnImageButtons_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("image button") << true;
        QTest::newRow("other picture") << false;
    }

    void focusMarkOnImageButtons() {
        QFETCH(bool, button);
        Panel panel;
        auto* picture = new PictureBox(&panel.window);
        picture->setImage(blackImage(20));
        picture->setImageButton(button);
        picture->move(10, 10);
        auto* before = new QCheckBox(&panel.window);
        before->move(100, 100);
        panel.show();
        before->setFocus(Qt::TabFocusReason);
        QCOMPARE(at(panel.grab(picture), 0, 10), QColor(Qt::black));
        picture->setFocus(Qt::TabFocusReason);
        QCOMPARE(at(panel.grab(picture), 0, 10),
                 button ? PanelStyle::focusLight : QColor(Qt::black));
    }

    // A screen reader finds an image button as a button it can press; a plain picture is an
    // image without that action.
    void whatScreenReadersAreTold() {
        Panel panel;
        auto* button = new PictureBox(&panel.window);
        button->setImage(blackImage(20));
        button->setImageButton(true);
        button->setAccessibleName(QStringLiteral("Close"));
        auto* picture = new PictureBox(&panel.window);
        picture->setImage(blackImage(20));
        panel.show();

        QAccessibleInterface* pressable = QAccessible::queryAccessibleInterface(button);
        QVERIFY(pressable);
        QCOMPARE(pressable->role(), QAccessible::Button);
        QCOMPARE(pressable->text(QAccessible::Name), QStringLiteral("Close"));
        QAccessibleActionInterface* actions = pressable->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QSignalSpy clicked(button, &PictureBox::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);

        QAccessibleInterface* image = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(image);
        QVERIFY(image->role() != QAccessible::Button);
        const QStringList imageActions =
            image->actionInterface() ? image->actionInterface()->actionNames() : QStringList{};
        QVERIFY(!imageActions.contains(QAccessibleActionInterface::pressAction()));
    }
};

QTEST_MAIN(LookTest)
#include "test_look.moc"
