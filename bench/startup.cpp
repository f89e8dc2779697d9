// Measures start-up on an X server: the time from starting a program to the moment its first
// window is mapped, and the process's peak resident memory at that moment (VmHWM); then ends
// the program, which has no switch to end by itself. The program and its baseline take turns,
// so that a slow spell of the machine falls on both, and each figure is the median of the runs.
//
// Usage: quelvara-bench-startup [--runs N] [--warm-up N] [--rows FILE] [--baseline-name TEXT]
//                               [--setting TEXT] [--goal RATIO] [--context]
//                               --baseline PROGRAM [ARG...] -- PROGRAM [ARG...]
//   --setting  how the programs run, for the rows (default: Xvfb, no window manager)
//   --goal     the largest ratio to the baseline that meets the goal (default 1.2)
//   --context  rows for comparison, without a goal
// DISPLAY names the X server; nothing else should map windows on it meanwhile. A Windows
// program runs as `wine64 PROGRAM.exe`: the process started is the one that maps its window.
//
// The mapping is seen as it happens, from the server's MapNotify for a child of the root
// window whose _NET_WM_PID is the started process, rather than by polling for it.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what) {
    std::cerr << "quelvara-bench-startup: " << what << "\n";
    std::exit(1);
}

struct Sample {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_))
            die("cannot reach the X server named by DISPLAY");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection_,
                                  xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom)
            die("cannot intern _NET_WM_PID");
        pidAtom_ = atom->atom;
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Drops what earlier runs left behind: their windows' unmaps and destructions.
    void drain() {
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits until a window of `pid` is mapped; the moment the server's notice arrived, or
    // nothing when the process ended first or `limit` passed.
    std::optional<Clock::time_point> awaitMap(pid_t pid, Clock::time_point limit) {
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto seen = Clock::now();
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    map ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (map && ownerOf(window) == pid)
                    return seen;
            }
            if (xcb_connection_has_error(connection_))
                die("lost the X server");
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return std::nullopt;
            if (Clock::now() > limit)
                return std::nullopt;
            poll(&wait, 1, 20);
        }
    }

private:
    pid_t ownerOf(xcb_window_t window) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
                nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return static_cast<pid_t>(
            *static_cast<std::uint32_t*>(xcb_get_property_value(reply.get())));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

long peakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void end(pid_t pid) {
    kill(pid, SIGTERM);
    const auto limit = Clock::now() + std::chrono::seconds(3);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(2000);
    }
}

using Command = std::vector<std::string>;

Sample runOnce(Display& display, const Command& command) {
    display.drain();
    const std::string& program = command.front();
    const std::string& name = command.back(); // the program itself, also under Wine
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The programs' own messages would only clutter the log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto started = Clock::now();
    const int error = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error)
        die(name + ": " + std::strerror(error));
    const auto mapped = display.awaitMap(pid, started + std::chrono::seconds(30));
    if (!mapped) {
        end(pid);
        die(name + " ended or showed no window within 30 s");
    }
    Sample sample;
    sample.milliseconds = std::chrono::duration<double, std::milli>(*mapped - started).count();
    sample.peakKilobytes = peakResidentKilobytes(pid);
    end(pid);
    return sample;
}

template <typename T> double median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

struct Table {
    std::string baselineName = "minimal window";
    std::string setting = "Xvfb, no window manager";
    double goal = 1.2;    // the largest ratio that meets it
    bool context = false; // a figure for comparison: no goal
};

std::string row(const Table& table, const std::string& what, double mine, double theirs,
                const std::string& unit) {
    const double ratio = mine / theirs;
    std::string text = "| " + what + " | installer " + fixed(mine, 1) + " " + unit + " | " +
                       table.baselineName + " " + fixed(theirs, 1) + " " + unit + " | " +
                       fixed(ratio, 2) + " x |";
    // Judged as shown, so that a row never reads "1.10 x, at most 1.10 x, no".
    if (!table.context)
        text += " at most " + fixed(table.goal, 2) + " x | " +
                (std::stod(fixed(ratio, 2)) <= table.goal + 1e-9 ? "yes" : "**no**") + " |";
    return text;
}

int usage() {
    std::cerr << "usage: quelvara-bench-startup [--runs N] [--warm-up N] [--rows FILE] "
                 "[--baseline-name TEXT] [--setting TEXT] [--goal RATIO] [--context] "
                 "--baseline PROGRAM [ARG...] -- PROGRAM [ARG...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20, warmUp = 3;
    std::string rowsFile;
    Command baseline, program;
    Table table;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--warm-up" && hasValue)
            warmUp = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--rows" && hasValue)
            rowsFile = argv[++i];
        else if (arg == "--baseline-name" && hasValue)
            table.baselineName = argv[++i];
        else if (arg == "--setting" && hasValue)
            table.setting = argv[++i];
        else if (arg == "--goal" && hasValue)
            table.goal = std::atof(argv[++i]);
        else if (arg == "--context")
            table.context = true;
        else if (arg == "--baseline" && hasValue) {
            // The baseline's words run up to "--"; the program's are all the rest.
            while (++i < argc && std::string(argv[i]) != "--")
                baseline.emplace_back(argv[i]);
            while (++i < argc)
                program.emplace_back(argv[i]);
        } else
            return usage();
    }
    if (baseline.empty() || program.empty())
        return usage();

    Display display;
    std::vector<Sample> mine, theirs;
    for (int round = 0; round < warmUp + runs; ++round) {
        // Each goes first in every other round.
        const bool baselineFirst = round % 2 == 0;
        const Sample a = runOnce(display, baselineFirst ? baseline : program);
        const Sample b = runOnce(display, baselineFirst ? program : baseline);
        const Sample& ours = baselineFirst ? b : a;
        const Sample& base = baselineFirst ? a : b;
        const bool counted = round >= warmUp;
        std::cerr << (counted ? "run " : "warm-up ") << round + 1 << ": installer "
                  << fixed(ours.milliseconds, 1) << " ms " << ours.peakKilobytes << " kB, minimal "
                  << fixed(base.milliseconds, 1) << " ms " << base.peakKilobytes << " kB\n";
        if (counted) {
            mine.push_back(ours);
            theirs.push_back(base);
        }
    }

    const auto times = [](const std::vector<Sample>& s) {
        std::vector<double> v;
        v.reserve(s.size());
        for (const Sample& x : s)
            v.push_back(x.milliseconds);
        return median(v);
    };
    const auto peaks = [](const std::vector<Sample>& s) {
        std::vector<long> v;
        v.reserve(s.size());
        for (const Sample& x : s)
            v.push_back(x.peakKilobytes);
        return median(v) / 1024;
    };
    const std::string n = std::to_string(runs);
    const std::string out =
        row(table,
            "start-up: from exec to the first window mapped (" + table.setting + "; median of " +
                n + " runs, taking turns)",
            times(mine), times(theirs), "ms") +
        "\n" +
        row(table,
            "peak resident memory of that start-up (VmHWM when the window is mapped; median of " +
                n + ")",
            peaks(mine), peaks(theirs), "MiB") +
        "\n";
    std::cout << out;
    if (!rowsFile.empty()) {
        std::ofstream file(rowsFile);
        file << out;
        if (!file.flush())
            die("cannot write " + rowsFile);
    }
    return 0;
}
