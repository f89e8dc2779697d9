// The least a program of this kind can do at start-up: one frameless 426 x 284 window showing
// one JPEG picture from its resources. Built with MINIMAL_WINDOW_TEXT, it also shows one line of
// editable text, which makes it load fonts as any window with text must. Built with
// MINIMAL_WINDOW_CONTROLS, it shows one control of each kind the installer's windows show, and
// does nothing with them: a drop-down list, a list, a line of editable text, a label, a frame
// with a check box and a push button, and a second picture. The start-up benchmark judges the
// installer against that one, its true floor, and keeps the others for what fonts and widgets
// cost.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#ifdef MINIMAL_WINDOW_TEXT
#include <QLineEdit>
#endif
#ifdef MINIMAL_WINDOW_CONTROLS
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(426, 284);
    window.setPixmap(QPixmap(QStringLiteral(":/intro-background.jpg")));
#ifdef MINIMAL_WINDOW_TEXT
    QLineEdit text(QStringLiteral("Your Subspace Path . ."), &window);
    text.setGeometry(74, 234, 305, 19);
#endif
#ifdef MINIMAL_WINDOW_CONTROLS
    QLabel prompt(QStringLiteral("Where is the directory of Subspace on your cumputer?"), &window);
    prompt.setWordWrap(true);
    prompt.setGeometry(54, 50, 174, 33);
    QComboBox drives(&window);
    drives.addItems({QStringLiteral("/"), QStringLiteral("~ (home)")});
    drives.setGeometry(58, 98, 161, 21);
    QListWidget directories(&window);
    directories.addItems({QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("games")});
    directories.setGeometry(58, 122, 170, 108);
    QGroupBox frame(QStringLiteral("-|[ QuELvarA Addons ]|-"), &window);
    frame.setGeometry(236, 122, 170, 108);
    QCheckBox box(QStringLiteral("Prizes"), &frame);
    box.setGeometry(10, 24, 150, 17);
    QPushButton button(QStringLiteral("Q[  Install  ]Q"), &frame);
    button.setGeometry(10, 56, 92, 25);
    QLineEdit text(QStringLiteral("Your Subspace Path . ."), &window);
    text.setGeometry(74, 234, 305, 19);
    QLabel close(&window);
    close.setPixmap(QPixmap(QStringLiteral(":/close.jpg")));
    close.setGeometry(405, 2, 20, 20);
#endif
    window.show();
    return QApplication::exec();
}
