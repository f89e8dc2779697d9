#pragma once
// The figures of one run of the fault tests, counted as the cases run and written out at the end
// for the README's reliability section.

#include "programs.h"

#include <doctest/doctest.h>

#include <string>
#include <utility>
#include <vector>

namespace faults {

struct Tally {
    int tried = 0;    // cases run to the end or to a failed check, skipped ones left out
    int passed = 0;   // cases whose every check held
    int faults = 0;   // cases with a fault put in their way whose every check held
    int failures = 0; // failed files the operations reported, each with its reason
    int lost = 0;     // game files changed or lost by a failed step
    int stray = 0;    // entries left behind that nobody wrote on purpose (temporary files)
    std::vector<std::string> skipped; // "table/case: why"
    std::vector<std::string> known;   // "table/case: the fault", each failed as marked
};

// A fault a program still meets, in the program's own words, until its fix lands. A case marked
// so for the program under test is reported and does not fail the run while it fails, and fails
// the run once it passes, so that the mark goes when the fix comes.
struct Known {
    const char* onLinux = nullptr;
    const char* onWindows = nullptr;
};

// The known fault of the case running now, for the program under test; null for none.
const char*& tolerated();

Tally& tally();

// How many checks have failed so far in this run.
int failedChecks();

// Counts one case: tried unless skipped, passed only when the case says so at its very end
// and no check of it failed on the way.
class Counted {
public:
    Counted(std::string name, bool fault, Known known = {})
        : name_(std::move(name)), fault_(fault), failedBefore_(failedChecks()),
          known_(windows() ? known.onWindows : known.onLinux) {
        tolerated() = known_;
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    // Counted as the case ends, however it ends.
    ~Counted() {
        try {
            count();
        } catch (...) {
            tolerated() = nullptr;
        }
    }
    void skip(const std::string& why) { skipped_ = why; }
    void passed() { passed_ = true; }

private:
    void count() {
        tolerated() = nullptr;
        if (!skipped_.empty()) {
            tally().skipped.push_back(name_ + ": " + skipped_);
            return;
        }
        ++tally().tried;
        const bool held = passed_ && failedChecks() == failedBefore_;
        if (known_ && held) {
            const std::string stale = "\"" + name_ + "\" is marked with the known fault \"" +
                                      known_ + "\" of the " + programName() +
                                      " program, but passes: take the mark away";
            FAIL_CHECK(stale);
        } else if (known_) {
            MESSAGE("known fault, as marked: " << std::string(known_));
            tally().known.push_back(name_ + ": " + known_);
        } else if (held) {
            ++tally().passed;
            tally().faults += fault_ ? 1 : 0;
        }
    }

    std::string name_;
    bool fault_;
    int failedBefore_;
    const char* known_;
    bool passed_ = false;
    std::string skipped_;
};

// A check of a case: a failure fails the run, unless the case is marked with a known fault of
// the program under test; then it is reported only.
#define FAULTS_CHECK(...)                                                                          \
    do {                                                                                           \
        if (::faults::tolerated())                                                                 \
            WARN(__VA_ARGS__);                                                                     \
        else                                                                                       \
            CHECK(__VA_ARGS__);                                                                    \
    } while (false)
#define FAULTS_CHECK_MESSAGE(condition, message)                                                   \
    do {                                                                                           \
        if (::faults::tolerated())                                                                 \
            WARN_MESSAGE(condition, message);                                                      \
        else                                                                                       \
            CHECK_MESSAGE(condition, message);                                                     \
    } while (false)

// Skips the current case visibly and keeps it out of the figures; for the function that runs
// one case, so that the table's other cases still run.
#define FAULTS_SKIP(counted, why)                                                                  \
    do {                                                                                           \
        const std::string reason_ = (why);                                                         \
        (counted).skip(reason_);                                                                   \
        MESSAGE("skipped: " << reason_);                                                           \
        return;                                                                                    \
    } while (false)

// Writes the summary the README's reliability section is made from.
bool writeSummary(const std::string& file, bool failed);

} // namespace faults
