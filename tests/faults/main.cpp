// Runs the fault tests and writes what they counted beside the program, as
// reliability-<program>.md, for tests/faults/report.sh to put into the README.

#define DOCTEST_CONFIG_IMPLEMENT
#include "tally.h"

#include "platform/process.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>

namespace faults {

namespace {

// The run is driven from main: options fill the shared settings, doctest runs the cases, a
// listener adds up their failed checks, and the figures in the shared tally are then written as a
// Markdown summary. The settings must be complete before the cases start, and the tally is read
// only once they have ended. This counter is never reset, so the failures of one case are the
// difference between two readings.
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
    // An exception that escapes a case fails it without any failed assertion, so it has to be
    // counted here.
    void test_case_exception(const doctest::TestCaseException&) override { ++failed; }
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    // With doctest's success option on, passed assertions arrive here too, hence the look at
    // m_failed.
    void log_assert(const doctest::AssertData& data) override { failed += data.m_failed ? 1 : 0; }
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

} // namespace

// A listener runs beside whichever reporter the command line picks, so the count does not depend
// on that choice.
REGISTER_LISTENER("fault-figures", 1, FailureCounter);

Tally& tally() {
    static Tally figures;
    return figures;
}

int failedChecks() {
    return failed;
}

// Returns a reference so that callers can set the pointer. Only the pointer is kept: the text must
// outlive its use.
const char*& tolerated() {
    static const char* known = nullptr;
    return known;
}

bool writeSummary(const std::string& file, bool failedRun) {
    const Tally& t = tally();
    std::ofstream out(file, std::ios::trunc);
    out << "### The " << programName() << " program"
        << (settings().namedTemporary ? ", its temporary files named" : "") << "\n\n"
        << "| figure | last run |\n"
        << "|---|---|\n"
        << "| cases tried | " << t.tried << " |\n"
        << "| faults survived | " << t.faults << " |\n"
        << "| known faults, their fixes awaited | " << t.known.size() << " |\n"
        << "| failed file steps reported, each with its reason | " << t.failures << " |\n"
        << "| game files lost or changed by a failed step | " << t.lost << " |\n"
        << "| entries left behind (temporary files) | " << t.stray << " |\n"
        << "| cases skipped | " << t.skipped.size() << " |\n\n";
    // Known faults are neither passed nor failed: 40 tried, 37 passed and 2 known leave 1 failed.
    const int failedCases = t.tried - t.passed - static_cast<int>(t.known.size());
    // A failed run rules out both passing sentences, even when the tally itself shows no failed
    // case.
    if (!failedRun && failedCases == 0 && t.known.empty())
        out << "Every case tried passed.\n";
    else if (!failedRun && failedCases == 0)
        out << "Every case tried passed, but for the known faults below.\n";
    else
        out << "**" << failedCases << " cases failed in the last run**; the test's output says "
            << "which.\n";
    for (const std::string& known : t.known)
        out << "\n- known fault: " << known;
    if (!t.known.empty())
        out << "\n";
    for (const std::string& skipped : t.skipped)
        out << "\n- skipped " << skipped;
    if (!t.skipped.empty())
        out << "\n";
    return bool(out);
}

} // namespace faults

// --program=windows --runner=WINRUNNER --wine=LOADER: the Windows program's file services
// through the runner under Wine (tests/faults/windows.sh gives these); else the Linux program's,
// with --temporary=named their named temporary file forced.
int main(int argc, char** argv) {
    faults::Settings& settings = faults::settings();
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Gives the text after the option, "/a/b" for "--runner=/a/b", and an empty string when
        // the word is another option or has no value; either way the setting stays as it was.
        const auto value = [&](const std::string& option) {
            return word.rfind(option, 0) == 0 ? word.substr(option.size()) : std::string();
        };
        settings.windows = settings.windows || word == "--program=windows";
        settings.namedTemporary = settings.namedTemporary || word == "--temporary=named";
        if (!value("--runner=").empty())
            settings.runner = value("--runner=");
        if (!value("--wine=").empty())
            settings.wine = value("--wine=");
    }
    if (settings.windows && (settings.runner.empty() || settings.wine.empty())) {
        std::fputs("--program=windows needs --runner=WINRUNNER and --wine=LOADER\n", stderr);
        return 2;
    }
    doctest::Context context(argc, argv);
    const int failed = context.run();
    // Doctest asks for an exit after queries such as listing the cases; leaving here keeps an
    // earlier summary from being overwritten with empty figures.
    if (context.shouldExit())
        return failed;
    // Each combination has its own file, such as reliability-linux-named.md, so one run does not
    // replace another's figures.
    const std::string summary = quelvara::platform::programDirectory() + "/reliability-" +
                                (settings.windows ? "windows" : "linux") +
                                (settings.namedTemporary ? "-named" : "") + ".md";
    // An unwritten summary turns a status of 0 into 1.
    if (!faults::writeSummary(summary, failed != 0))
        return failed + 1;
    return failed;
}
