#pragma once
// How the Windows runner tells the fault tests what an operation did: one line per failure, its
// fields apart by tabs, then a last line "done" once the operation has ended. Tabs, line breaks
// and backslashes inside a field are escaped, so that any path or reason goes through whole.

#include "addons/operations.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace faults::outcome {

inline constexpr std::string_view done = "done";

inline void field(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
}

// action, source, path, cause, about, in source, reason.
inline std::string encode(const quelvara::addons::Failure& f) {
    using Action = quelvara::addons::Failure::Action;
    std::string out = f.action == Action::Copy    ? "copy"
                      : f.action == Action::Check ? "check"
                                                  : "delete";
    for (const std::string* text : {&f.source, &f.path}) {
        out += '\t';
        field(out, *text);
    }
    out += '\t';
    out += std::to_string(static_cast<int>(f.cause));
    out += '\t';
    field(out, f.about);
    out += f.inSource ? "\t1\t" : "\t0\t";
    field(out, f.reason);
    return out;
}

inline std::vector<std::string> split(std::string_view line) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

inline std::optional<quelvara::addons::Failure> decode(std::string_view line) {
    using quelvara::addons::Cause;
    using quelvara::addons::Failure;
    const std::vector<std::string> f = split(line);
    if (f.size() != 7 || f[3].empty() || f[3].find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    if (f[0] != "copy" && f[0] != "check" && f[0] != "delete")
        return std::nullopt;
    return Failure{f[0] == "copy"    ? Failure::Action::Copy
                   : f[0] == "check" ? Failure::Action::Check
                                     : Failure::Action::Delete,
                   f[1],
                   f[2],
                   f[6],
                   static_cast<Cause>(std::stoi(f[3])),
                   f[4],
                   f[5] == "1"};
}

// Every failure of a run's output, or nothing when the run did not end (killed, crashed, or a
// line it could not have written).
inline std::optional<quelvara::addons::Failures> parse(std::string_view text) {
    quelvara::addons::Failures out;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (line == done)
            return start >= text.size() ? std::optional(out) : std::nullopt;
        auto failure = decode(line);
        if (!failure)
            return std::nullopt;
        out.push_back(std::move(*failure));
    }
    return std::nullopt;
}

} // namespace faults::outcome
