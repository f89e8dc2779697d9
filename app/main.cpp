// The program starts with its game-directory window; everything after that is the player's.

#include "app/frontend.h"
#include "forms/texts.h"
#include "model/shell.h"
#include "platform/desktop.h"
#include "platform/systemfiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>

int main(int argc, char* argv[]) {
    quelvara::platform::leaveSessionBusUnstarted();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelvara-addons"));
    const std::string_view name = quelvara::forms::texts::programName;
    QApplication::setApplicationDisplayName(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    QApplication::setDesktopFileName(QStringLiteral("quelvara-addons"));

    quelvara::platform::SystemFileServices files; // one for the whole run
    quelvara::app::FrontEnd windows;
    // exit() rather than quit(): no window can turn it down.
    quelvara::model::Shell shell(
        quelvara::model::systemEnvironment(files, [] { QCoreApplication::exit(0); }), windows);
    shell.start();
    return QApplication::exec();
}
