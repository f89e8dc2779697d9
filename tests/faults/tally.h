#pragma once
// The figures of one run of the fault tests, counted as the cases run and written out at the end
// for the README's reliability section.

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
};

Tally& tally();

// How many checks have failed so far in this run.
int failedChecks();

// Counts one case: tried unless skipped, passed only when the case says so at its very end
// and no check of it failed on the way.
class Counted {
public:
    Counted(std::string name, bool fault)
        : name_(std::move(name)), fault_(fault), failedBefore_(failedChecks()) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        if (!skipped_.empty()) {
            tally().skipped.push_back(name_ + ": " + skipped_);
            return;
        }
        ++tally().tried;
        if (passed_ && failedChecks() == failedBefore_) {
            ++tally().passed;
            tally().faults += fault_ ? 1 : 0;
        }
    }
    void skip(const std::string& why) { skipped_ = why; }
    void passed() { passed_ = true; }

private:
    std::string name_;
    bool fault_;
    int failedBefore_;
    bool passed_ = false;
    std::string skipped_;
};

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
