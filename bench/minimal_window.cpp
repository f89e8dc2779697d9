// The least a program of this kind can do at start-up: one frameless 426 x 284 window showing
// one JPEG picture from its resources. Built with MINIMAL_WINDOW_TEXT, it also shows one line of
// editable text, which makes it load fonts as any window with text must: the start-up benchmark
// judges the installer against that one, and keeps the one without text for what fonts cost.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#ifdef MINIMAL_WINDOW_TEXT
#include <QLineEdit>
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
    window.show();
    return QApplication::exec();
}
