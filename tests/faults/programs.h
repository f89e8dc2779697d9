#pragma once
// The program whose file services a run of the fault tests puts through the cases: the Linux
// program's POSIX services, in this process, or the Windows program's, through the runner
// (winrunner.cpp) under Wine. The cases are prepared and judged alike for both.

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/pathmap.h"
#include "platform/systemfiles.h"

#include "outcome.h"
#include "vanishing.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {

struct Settings {
    bool windows = false;
    std::string runner; // winrunner.exe
    std::string wine;   // Wine's 64-bit loader
    // The Linux program's named temporary file forced, as where an unnamed one cannot be made
    // (another file system, no /proc, a user without the right): a path no other run takes.
    bool namedTemporary = false;
};

inline Settings& settings() {
    static Settings chosen;
    return chosen;
}

inline bool windows() {
    return settings().windows;
}

// Whether the Linux program under test copies through its named temporary file.
inline bool namedTemporary() {
    return !windows() && settings().namedTemporary;
}

// The program's name in the figures and in a known fault's report.
inline const char* programName() {
    return windows() ? "Windows" : "Linux";
}

// A directory of this machine as the program under test is given it: as it is, or as the
// Windows program reaches it through Wine's drive Z:.
inline std::string native(const std::string& path) {
    if (!windows())
        return path;
    std::string out = "Z:" + path;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

// One press of a group's button, or one copy, repeated `rounds` times.
struct Operation {
    enum class Kind { Install, Uninstall, Copy };
    Operation(Kind k, const quelvara::addons::AddonGroup* g, std::string gameText,
              std::string packText)
        : kind(k), group(g), game(std::move(gameText)), pack(std::move(packText)) {}

    Kind kind;
    const quelvara::addons::AddonGroup* group; // none for a copy
    std::string game, pack; // path texts as the program is given them; a copy's source, target
    std::string workingDirectory{}; // this machine's; relative texts start there
    struct Vanish {
        int after;            // file service calls
        std::string from, to; // this machine's paths
    };
    std::optional<Vanish> vanish;
    int rounds = 1;
};

struct Outcome {
    quelvara::addons::Failures failures;
    std::optional<std::string> refused; // why the operation could not be run at all
};

namespace detail {

inline quelvara::addons::Failures operateHere(const Operation& op,
                                              quelvara::addons::FileServices& real) {
    namespace addons = quelvara::addons;
    Vanishing vanishing(real, op.vanish ? op.vanish->after : 0, [&] {
        if (std::rename(op.vanish->from.c_str(), op.vanish->to.c_str()) != 0)
            std::perror("moving the game directory away");
    });
    addons::FileServices& files = op.vanish ? static_cast<addons::FileServices&>(vanishing) : real;
    const auto all = [](std::size_t) { return addons::Tick::Ticked; };
    const addons::Locations where{[&op] { return op.game; }, [&op] { return op.pack; }};
    addons::Failures out;
    for (int round = 0; round < op.rounds; ++round) {
        addons::Failures got;
        if (op.kind == Operation::Kind::Copy) {
            if (addons::Error error = files.copyFile(op.game, op.pack))
                got.push_back({addons::Failure::Action::Copy, op.game, op.pack, error->reason,
                               error->cause, error->about, error->inSource});
        } else {
            got = op.kind == Operation::Kind::Install
                      ? addons::install(*op.group, all, where, files)
                      : addons::uninstall(*op.group, all, where, files);
        }
        out.insert(out.end(), got.begin(), got.end());
    }
    return out;
}

inline std::vector<std::string> runnerWords(const Operation& op) {
    const Settings& s = settings();
    std::vector<std::string> words{s.wine, s.runner};
    if (op.kind == Operation::Kind::Copy) {
        words.insert(words.end(), {"copy", op.game, op.pack});
    } else {
        std::size_t index = 0;
        while (&quelvara::addons::catalogue[index] != op.group)
            ++index;
        words.insert(words.end(), {op.kind == Operation::Kind::Install ? "install" : "uninstall",
                                   std::to_string(index), op.game, op.pack});
    }
    if (op.rounds != 1)
        words.insert(words.end(), {"--rounds", std::to_string(op.rounds)});
    if (op.vanish)
        words.insert(words.end(), {"--vanish", std::to_string(op.vanish->after),
                                   native(op.vanish->from), native(op.vanish->to)});
    return words;
}

// Starts the runner with its output into `out` (when not -1), in the operation's working
// directory; its process, or -1.
inline pid_t startRunner(const Operation& op, int out) {
    const std::vector<std::string> words = runnerWords(op);
    const pid_t child = fork();
    if (child != 0)
        return child;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    if (!op.workingDirectory.empty() && chdir(op.workingDirectory.c_str()) != 0)
        _exit(126);
    // The command line reaches the program as UTF-8; the reasons come in English.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// A process at work on an operation, and the end of the pipe its outcome comes from.
struct Started {
    pid_t process = -1;
    int output = -1;
};

// Reads what the process prints up to its last line and waits for its end.
inline Outcome finish(Started started) {
    std::string text;
    char buffer[4096];
    // Up to the last line: a Wine service the runner started may hold the pipe open after it.
    const std::string last = "\n" + std::string(outcome::done) + "\n";
    for (ssize_t n; started.output >= 0 && (n = read(started.output, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (("\n" + text).ends_with(last))
            break;
    }
    if (started.output >= 0)
        close(started.output);
    int status = 0;
    if (started.process < 0 || waitpid(started.process, &status, 0) != started.process)
        return {{}, std::string("the operation's process could not be started")};
    auto failures = outcome::parse(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !failures)
        return {{},
                "the operation's process did not end its run (status " + std::to_string(status) +
                    "), it printed:\n" + text};
    return {std::move(*failures), std::nullopt};
}

} // namespace detail

// The file services of the program under test for the length of a case: one object for all of
// its presses in the Linux program, as the program keeps it; one run of the runner for each
// press in the Windows program's.
class Session {
public:
    explicit Session(const std::string& workingDirectory = "/", const std::string& prefix = {})
        : context_{workingDirectory, prefix} {}

    Outcome operate(Operation op) {
        if (op.workingDirectory.empty())
            op.workingDirectory = context_.workingDirectory;
        if (windows())
            return detail::finish(start(op, true));
        if (!files_)
            files_ =
                std::make_unique<quelvara::platform::SystemFileServices>(context_, temporary());
        return {detail::operateHere(op, *files_), std::nullopt};
    }

    // The operation in a process of its own, for a case that holds or kills it midway; its
    // process (for the Windows program: Wine's process that runs the runner, whatever it was
    // started as) and, when asked for, the pipe its outcome comes from (see finish()).
    detail::Started start(Operation op, bool listen = false) const {
        if (op.workingDirectory.empty())
            op.workingDirectory = context_.workingDirectory;
        int channel[2] = {-1, -1};
        if (listen && pipe(channel) != 0)
            return {};
        detail::Started started{-1, channel[0]};
        if (windows()) {
            started.process = detail::startRunner(op, channel[1]);
        } else {
            started.process = fork();
            if (started.process == 0) {
                quelvara::platform::SystemFileServices files(context_, temporary());
                std::string out;
                for (const auto& failure : detail::operateHere(op, files))
                    out += outcome::encode(failure) + "\n";
                out += std::string(outcome::done) + "\n";
                if (channel[1] >= 0)
                    (void)!write(channel[1], out.data(), out.size());
                _exit(0);
            }
        }
        if (channel[1] >= 0)
            close(channel[1]);
        return started;
    }

private:
    static quelvara::platform::SystemFileServices::Temporary temporary() {
        using Temporary = quelvara::platform::SystemFileServices::Temporary;
        return namedTemporary() ? Temporary::Named : Temporary::Unnamed;
    }

    quelvara::platform::MappingContext context_;
    std::unique_ptr<quelvara::platform::SystemFileServices> files_;
};

} // namespace faults
