// The platform layer's tests, one class per area, run in turn by one program. A class name as
// the first argument runs that class alone, with the usual Qt Test arguments after it.

#include <QCoreApplication>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

QObject* makeNameRuleTest();
QObject* makePathMapTest();
QObject* makePosixFilesTest();
QObject* makeMemoryFilesTest();
QObject* makeDrivesTest();
QObject* makeProcessTest();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    for (auto make : {makeNameRuleTest, makePathMapTest, makePosixFilesTest, makeMemoryFilesTest,
                      makeDrivesTest, makeProcessTest})
        tests.emplace_back(make());
    std::vector<char*> args(argv, argv + argc);
    if (argc > 1)
        for (const auto& test : tests)
            if (std::strcmp(argv[1], test->metaObject()->className()) == 0) {
                args.erase(args.begin() + 1);
                return QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
            }
    int failed = 0;
    for (const auto& test : tests)
        failed += QTest::qExec(test.get(), argc, argv);
    return failed;
}
