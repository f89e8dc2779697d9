// Runs the fault tests and writes what they counted beside the program, as reliability.md,
// for tests/faults/report.sh to put into the README.

#include "tally.h"

#include <QCoreApplication>
#include <QTest>

#include <fstream>
#include <memory>

QObject* makeFaultsTest();

namespace faults {

Tally& tally() {
    static Tally figures;
    return figures;
}

bool writeSummary(const std::string& file, int failedTestFunctions) {
    const Tally& t = tally();
    std::ofstream out(file, std::ios::trunc);
    out << "The fault tests (`tests/faults/`) run install and uninstall over whole add-on\n"
           "groups on real directories, with the real file services, while something goes\n"
           "wrong: a pack file, a pack folder or the whole pack missing; a game directory\n"
           "that is missing, is a file, is read-only or vanishes midway; read-only game\n"
           "files, and directories and links at a game file's name; a full disk; and\n"
           "game-directory texts as a player may type them. Each case checks that the\n"
           "operation goes on with the other files, that it names every file it could not\n"
           "handle with the system's reason, and that no game file that was there before is\n"
           "changed or left half written by a failed step, with no temporary file left\n"
           "behind. A fault counts as survived when all of that held.\n\n"
        << "| figure | last run |\n"
        << "|---|---|\n"
        << "| cases tried | " << t.tried << " |\n"
        << "| faults survived | " << t.faults << " |\n"
        << "| failed file steps reported, each with its reason | " << t.failures << " |\n"
        << "| game files lost or changed by a failed step | " << t.lost << " |\n"
        << "| entries left behind (temporary files) | " << t.stray << " |\n"
        << "| cases skipped | " << t.skipped.size() << " |\n\n";
    if (failedTestFunctions == 0 && t.passed == t.tried)
        out << "Every case tried passed.\n";
    else
        out << "**" << (t.tried - t.passed)
            << " cases failed in the last run**; the test's output says which.\n";
    for (const std::string& skipped : t.skipped)
        out << "\n- skipped " << skipped;
    if (!t.skipped.empty())
        out << "\n";
    return bool(out);
}

} // namespace faults

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::unique_ptr<QObject> test(makeFaultsTest());
    const int failed = QTest::qExec(test.get(), argc, argv);
    const std::string summary =
        QCoreApplication::applicationDirPath().toStdString() + "/reliability.md";
    if (!faults::writeSummary(summary, failed))
        return failed + 1;
    return failed;
}
