// Runs the fault tests and writes what they counted beside the program, as reliability.md,
// for tests/faults/report.sh to put into the README.

#define DOCTEST_CONFIG_IMPLEMENT
#include "tally.h"

#include "platform/process.h"

#include <doctest/doctest.h>

#include <fstream>

namespace faults {

namespace {

int failed = 0;

// Hears of every failed check, so that a case counts as passed only when none of its own
// checks failed.
struct FailureCounter : doctest::IReporter {
    explicit FailureCounter(const doctest::ContextOptions&) {}
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_start(const doctest::TestCaseData&) override {}
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void test_case_exception(const doctest::TestCaseException&) override { ++failed; }
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData& data) override { failed += data.m_failed ? 1 : 0; }
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

} // namespace

REGISTER_LISTENER("fault-figures", 1, FailureCounter);

Tally& tally() {
    static Tally figures;
    return figures;
}

int failedChecks() {
    return failed;
}

bool writeSummary(const std::string& file, bool failedRun) {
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
    if (!failedRun && t.passed == t.tried)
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
    doctest::Context context(argc, argv);
    const int failed = context.run();
    if (context.shouldExit())
        return failed;
    const std::string summary = quelvara::platform::programDirectory() + "/reliability.md";
    if (!faults::writeSummary(summary, failed != 0))
        return failed + 1;
    return failed;
}
