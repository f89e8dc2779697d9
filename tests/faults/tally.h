#pragma once
// The figures of one run of the fault tests, counted as the cases run and written out at the end
// for the README's reliability section.

#include <QString>

#include <string>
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

// Counts one case: tried unless skipped, passed only when the case says so at its very end.
class Counted {
public:
    Counted(QString name, bool fault) : name_(std::move(name)), fault_(fault) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        if (!skipped_.isEmpty()) {
            tally().skipped.push_back((name_ + ": " + skipped_).toStdString());
            return;
        }
        ++tally().tried;
        if (passed_) {
            ++tally().passed;
            tally().faults += fault_ ? 1 : 0;
        }
    }
    void skip(const QString& why) { skipped_ = why; }
    void passed() { passed_ = true; }

private:
    QString name_;
    bool fault_;
    bool passed_ = false;
    QString skipped_;
};

// Skips the current case visibly and keeps it out of the figures.
#define FAULTS_SKIP(counted, why)                                                                  \
    do {                                                                                           \
        const QString reason_ = (why);                                                             \
        (counted).skip(reason_);                                                                   \
        QSKIP(qPrintable(reason_));                                                                \
    } while (false)

// Writes the summary the README's reliability section is made from.
bool writeSummary(const std::string& file, int failedTestFunctions);

} // namespace faults
