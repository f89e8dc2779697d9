// The program starts with its game-directory window; everything after that is the player's.

#include "app/shell.h"
#include "forms/texts.h"
#include "platform/desktop.h"
#include "platform/systemfiles.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    quelvara::platform::leaveSessionBusUnstarted();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelvara-addons"));
    const std::string_view name = quelvara::forms::texts::programName;
    QApplication::setApplicationDisplayName(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    QApplication::setDesktopFileName(QStringLiteral("quelvara-addons"));

    // Declared before the shell, whose environment keeps a pointer to it: locals are destroyed in
    // reverse order, so the services outlive the shell.
    quelvara::platform::SystemFileServices files;
    quelvara::app::Shell shell(quelvara::app::systemEnvironment(files));
    shell.start();
    // Blocks in the event loop until the program is ended; the shell's exit(0) makes the returned
    // code 0.
    return QApplication::exec();
}
