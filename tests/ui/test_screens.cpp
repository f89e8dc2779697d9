// Both windows on the screens players have, at the scales they use: each window drawn at the
// screen's scale where it fits and as large as fits where it does not, every control on the
// screen and inside its container, the captions whole, the images at their places' sizes, the
// focus mark of a push button in the light line of every other control; and the failure
// message inside the screen. The screens are the offscreen platform's, one for each row, in a
// row apart from each other, each asking for its scale as a screen's density does.

#include "addons/report.h"
#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/texts.h"
#include "support/formcheck.h"
#include "ui/failuredialog.h"
#include "ui/frmintro.h"
#include "ui/frmmain.h"
#include "ui/panelstyle.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>

using namespace quelvara;

namespace {

struct ScreenRow {
    const char* name;
    int width, height; // in the screen's pixels
    double scale;
};

const ScreenRow screenRows[] = {
    {"1366 x 768 at 1", 1366, 768, 1},       {"1366 x 768 at 1.25", 1366, 768, 1.25},
    {"1366 x 768 at 1.5", 1366, 768, 1.5},   {"1366 x 768 at 2", 1366, 768, 2},
    {"1920 x 1080 at 1", 1920, 1080, 1},     {"1920 x 1080 at 1.25", 1920, 1080, 1.25},
    {"1920 x 1080 at 1.5", 1920, 1080, 1.5}, {"1920 x 1080 at 2", 1920, 1080, 2},
    {"2560 x 1440 at 2", 2560, 1440, 2},     {"smaller than the window at 1", 500, 400, 1},
};

// The offscreen platform's screens, from a file written before the application starts.
QByteArray screensConfiguration() {
    QByteArray screens;
    int left = 0;
    for (const ScreenRow& row : screenRows) {
        if (!screens.isEmpty())
            screens += ',';
        screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, )"
                                  R"("logicalDpi": %5, "logicalBaseDpi": 96})")
                       .arg(QLatin1String(row.name))
                       .arg(left)
                       .arg(row.width)
                       .arg(row.height)
                       .arg(96 * row.scale)
                       .toUtf8();
        left += row.width + 1000; // apart: a window off the left of one is on none
    }
    return R"({"screens": [)" + screens + "]}";
}

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QString shown(const QRect& r) {
    return test::shown(r);
}

// Where a widget lies on the screen: from its window's place, which the toolkit keeps as it was
// given, also where part of the window lies off its screen.
QRect onScreen(const QWidget* w) {
    const QWidget* window = w->window();
    return {window->pos() + w->mapTo(window, QPoint(0, 0)), w->size()};
}

// The room a widget's container has for what it holds: inside a picture's border.
QRect room(const QWidget* container) {
    if (const auto* picture = qobject_cast<const ui::PictureBox*>(container))
        return picture->contentsRect();
    return container->rect();
}

// What lies wrongly: a control off the screen or outside its container, a caption cut off, an
// image not at its place's size. The window's background picture is a row taller than the
// window, as stored.
QStringList misplaced(const ui::PanelWindow& window, const forms::Form& form, const QRect& screen) {
    QStringList out;
    // Where not even the stored pixels fit, the top right corner stays on the screen.
    const qreal pixels = window.devicePixelRatioF();
    const forms::PixelRect stored = forms::windowPixels(form.window);
    const bool fits =
        stored.width <= screen.width() * pixels && stored.height <= screen.height() * pixels;
    for (const forms::Control& c : form.controls) {
        const QWidget* w = test::storedWidget(const_cast<ui::PanelWindow*>(&window), c);
        const QString name = c.index < 0
                                 ? test::qtext(c.name)
                                 : QStringLiteral("%1(%2)").arg(test::qtext(c.name)).arg(c.index);
        if (w == nullptr) {
            out << name + QStringLiteral(" missing");
            continue;
        }
        const QRect where = onScreen(w).intersected(onScreen(&window));
        const bool mustShow = fits || c.name == "Picture2" || c.name == "Picture3";
        if (c.shown && mustShow && !screen.contains(where))
            out << QStringLiteral("%1 at %2 off the screen %3")
                       .arg(name, shown(where), shown(screen));
        const QWidget* container = w->parentWidget();
        const QRect inContainer(w->pos(), w->size());
        if (!c.container.empty() && !room(container).contains(inContainer))
            out << QStringLiteral("%1 at %2 outside %3")
                       .arg(name, shown(inContainer), shown(room(container)));
        if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
            const int needed =
                box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                box->fontMetrics().horizontalAdvance(box->text());
            if (needed > box->width())
                out << QStringLiteral("%1 needs %2 of %3").arg(name).arg(needed).arg(box->width());
        }
        if (const auto* button = qobject_cast<const QPushButton*>(w))
            if (button->fontMetrics().horizontalAdvance(button->text()) >= button->width())
                out << name + QStringLiteral(" cut off");
        if (const auto* picture = qobject_cast<const ui::PictureBox*>(w)) {
            const QSize image = picture->pixmap().deviceIndependentSize().toSize();
            if (image != picture->contentsRect().size())
                out << QStringLiteral("%1 shows %2x%3 in %4")
                           .arg(name)
                           .arg(image.width())
                           .arg(image.height())
                           .arg(shown(picture->contentsRect()));
        }
    }
    return out;
}

// A failure for every sound file: the longest message a group gives.
forms::texts::Message everySoundFailed() {
    addons::Failures failures;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "sound" + std::to_string(i) + ".wa2";
        failures.push_back({addons::Failure::Action::Copy,
                            "pack\\shipaddon\\" + name,
                            "game\\" + name,
                            "game/" + name + ": Input/output error",
                            addons::Cause::Other,
                            {},
                            false});
    }
    return forms::texts::failureMessage(addons::Operation::Install, failures);
}

struct NoFiles final : addons::FileServices {
    addons::Error copyFile(const std::string&, const std::string&) override { return {}; }
    addons::Existence fileExists(const std::string&) override { return {false, {}}; }
    addons::Error deleteFile(const std::string&) override { return {}; }
};

void show(ui::PanelWindow& window, QScreen* screen) {
    window.setScreen(screen);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private slots:
    void windowsFitTheScreen_data();
    void windowsFitTheScreen();
    void pushButtonFocusIsTheLightFrame_data() { windowsFitTheScreen_data(); }
    void pushButtonFocusIsTheLightFrame();
    void failureMessageFitsTheScreen_data() { windowsFitTheScreen_data(); }
    void failureMessageFitsTheScreen();
};

void ScreensTest::windowsFitTheScreen_data() {
    QTest::addColumn<QString>("screen");
    for (const ScreenRow& row : screenRows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name);
}

void ScreensTest::windowsFitTheScreen() {
    QFETCH(QString, screen);
    QScreen* on = screenNamed(screen);
    QVERIFY(on);
    const QRect work = on->availableGeometry();
    const double scale = on->devicePixelRatio();

    QTemporaryDir tmp;
    ui::frmintro intro({{"a:", tmp.path().toStdString()}}, tmp.path().toStdString());
    NoFiles files;
    ui::frmmain main({[] { return std::string("game"); }, [] { return std::string("pack"); }},
                     files);
    const std::pair<ui::PanelWindow*, const forms::Form*> windows[] = {{&intro, &forms::frmintro},
                                                                       {&main, &forms::frmmain}};
    for (const auto& [window, form] : windows) {
        show(*window, on);
        const QString name = window->objectName();
        QCOMPARE(window->screen(), on);
        // Drawn at the screen's scale, where the toolkit scales the stored pixels, or smaller
        // and then as large as the work area holds; never smaller than the stored pixels.
        const forms::PixelRect pixels = forms::windowPixels(form->window);
        const QSize atScale(pixels.width, pixels.height);
        if (window->size() != atScale) {
            QVERIFY2(window->width() < atScale.width() && window->height() < atScale.height(),
                     qPrintable(name));
            const double used = std::max(double(window->width()) / work.width(),
                                         double(window->height()) / work.height());
            QVERIFY2(used > 0.98,
                     qPrintable(QStringLiteral("%1 takes %2 of the screen").arg(name).arg(used)));
            QVERIFY2(window->width() * scale >= pixels.width - 1, qPrintable(name));
        }
        const QStringList wrong = misplaced(*window, *form, work);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
        // Every control at its stored place, as large as the window is drawn.
        const QStringList differences = test::differencesFromForm(window, *form, window->drawing());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
        window->hide();
    }
}

// Whether the light line of the focus mark shows on each side of a control as drawn: somewhere
// in the screen's pixels of the outermost logical pixel, half way along the side.
bool lightAllRound(const QImage& drawn) {
    const qreal scale = drawn.devicePixelRatio();
    const int band = std::max(1, qCeil(scale));
    const int w = drawn.width(), h = drawn.height();
    const auto lightIn = [&](int x0, int y0, int dx, int dy) {
        for (int i = 0; i < band; ++i)
            if (QColor(drawn.pixel(x0 + i * dx, y0 + i * dy)) == ui::PanelStyle::focusLight)
                return true;
        return false;
    };
    return lightIn(w / 2, 0, 0, 1) && lightIn(w / 2, h - 1, 0, -1) && lightIn(0, h / 2, 1, 0) &&
           lightIn(w - 1, h / 2, -1, 0);
}

// The push button the keyboard moved to shows the light line all round, as every other control
// does, at whatever scale the window is drawn; without the focus it shows none.
void ScreensTest::pushButtonFocusIsTheLightFrame() {
    QFETCH(QString, screen);
    NoFiles files;
    ui::frmmain main({[] { return std::string("game"); }, [] { return std::string("pack"); }},
                     files);
    show(main, screenNamed(screen));
    main.setAttribute(Qt::WA_KeyboardFocusChange);
    for (QPushButton* button : {main.Command1, main.cmdinstall}) {
        button->setFocus(Qt::TabFocusReason);
        QVERIFY2(lightAllRound(button->grab().toImage()), qPrintable(button->objectName()));
    }
    main.Command2->setFocus(Qt::TabFocusReason);
    const QImage unfocused = main.Command1->grab().toImage();
    QVERIFY(QColor(unfocused.pixel(unfocused.width() / 2, 0)) != ui::PanelStyle::focusLight);
}

void ScreensTest::failureMessageFitsTheScreen() {
    QFETCH(QString, screen);
    QScreen* on = screenNamed(screen);
    NoFiles files;
    ui::frmmain main({[] { return std::string("game"); }, [] { return std::string("pack"); }},
                     files);
    show(main, on);
    ui::FailureDialog message(everySoundFailed(), &main);
    message.show();
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    const QRect work = on->availableGeometry();
    QVERIFY2(message.frameGeometry().width() <= work.width() &&
                 message.frameGeometry().height() <= work.height(),
             qPrintable(shown(message.frameGeometry()) + QStringLiteral(" on ") + shown(work)));
}

int main(int argc, char* argv[]) {
    // The screens are this test's own, whatever the environment asks.
    QTemporaryDir dir;
    QFile configuration(dir.filePath(QStringLiteral("screens.json")));
    if (!configuration.open(QIODevice::WriteOnly) ||
        configuration.write(screensConfiguration()) < 0)
        return 2;
    configuration.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName().toUtf8());
    qunsetenv("QT_SCALE_FACTOR");
    QApplication application(argc, argv);
    ScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
