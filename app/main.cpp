// The program starts with its game-directory window; everything after that is the player's.

#include "app/shell.h"
#include "platform/desktop.h"
#include "platform/systemfiles.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    quelvara::platform::leaveSessionBusUnstarted();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelvara-addons"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvara"));
    QApplication::setDesktopFileName(QStringLiteral("quelvara-addons"));

    quelvara::platform::SystemFileServices files;
    quelvara::app::Shell shell(quelvara::app::systemEnvironment(files));
    shell.start();
    return QApplication::exec();
}
