#pragma once
// The grouped failures a report gives, written short for tables of cases: those of a kind the
// program names, those of one system error, and those each with its own reason.

#include "addons/report.h"

#include <string>
#include <vector>

namespace quelvara::testing {

inline addons::Trouble named(addons::Cause cause, const std::string& about,
                             const std::vector<std::string>& files, bool inSource = false) {
    return {.cause = cause,
            .inSource = inSource,
            .about = about,
            .count = files.size(),
            .files = files};
}

inline addons::Trouble byCode(int code, const std::string& words, const std::string& about,
                              const std::vector<std::string>& files) {
    return {
        .about = about, .code = code, .systemWords = words, .count = files.size(), .files = files};
}

inline addons::Trouble byReasons(const std::vector<std::string>& reasons) {
    return {.count = reasons.size(), .files = reasons, .withReasons = true};
}

} // namespace quelvara::testing
