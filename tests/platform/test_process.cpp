// Where the program's own file lies and where it runs, as the system reports them.

#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace quelvara::platform;

class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void programAndWorkingDirectory() {
        QCOMPARE(QString::fromStdString(programDirectory()),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
        QCOMPARE(QString::fromStdString(workingDirectory()), QDir::currentPath());
    }
};

QObject* makeProcessTest() {
    return new ProcessTest;
}

#include "test_process.moc"
