// Times install and uninstall through the real file services against the floor any installer
// has, all in one process and one run, and writes each figure as a ratio to its baseline.
//
// Usage: quelvara-bench-files --scratch DIR [--rows FILE] [--context FILE] [--big-size BYTES]
//                             [benchmark flags]
//   --scratch   an empty directory for the pack, the game directories and the large files
//   --rows      where the rows of the table of goals go (Markdown), for the results page
//   --context   where the rows of figures for comparison go
//   --big-size  size of each of the eight large pack files (default 256 MiB; scaled down on its
//               own when the file system has too little room)

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/systemfiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace quelvara;

constexpr std::size_t otherFiles = 20000;
constexpr std::size_t bigFiles = 8;
constexpr std::uint64_t defaultBigSize = std::uint64_t{256} << 20;
constexpr std::uint64_t smallestBigSize = std::uint64_t{16} << 20;

[[noreturn]] void die(const std::string& what) {
    std::cerr << "quelvara-bench-files: " << what << "\n";
    std::exit(1);
}

void check(bool ok, const std::string& what) {
    if (!ok)
        die(what + ": " + std::strerror(errno));
}

// Writes `size` random bytes, which no file system can store sparse or compressed, flushed to
// the disk so that their write-back does not land inside a timed run.
void writeFile(const fs::path& path, std::uint64_t size, std::mt19937& random) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, path.string());
    std::vector<std::uint32_t> block(256 * 1024);
    for (std::uint64_t left = size; left > 0;) {
        for (auto& word : block)
            word = random();
        const std::size_t n = std::min<std::uint64_t>(left, block.size() * sizeof block[0]);
        check(write(fd, block.data(), n) == static_cast<ssize_t>(n), path.string());
        left -= n;
    }
    check(fsync(fd) == 0 && close(fd) == 0, path.string());
}

void clearDirectory(const fs::path& directory) {
    DIR* dir = opendir(directory.c_str());
    check(dir != nullptr, directory.string());
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const auto& name : names)
        check(unlinkat(dirfd(dir), name.c_str(), 0) == 0, name);
    closedir(dir);
}

// The other letter case of every letter: what a game directory written by another tool, or by
// hand, may hold.
std::string otherCase(std::string_view name) {
    std::string flipped(name);
    for (char& c : flipped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return flipped;
}

std::string native(std::string_view catalogueText) {
    std::string text(catalogueText.substr(1));
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

struct PackFile {
    fs::path source;      // in the pack
    fs::path target;      // in the empty game directory, as install names it
    fs::path largeTarget; // its other-case spelling in the large game directory
};

struct Scratch {
    fs::path root, pack, emptyGame, largeGame, bigSource, bigTarget;
    std::vector<PackFile> files;
    std::uint64_t packBytes = 0;
    std::vector<fs::path> bigSources;
    std::uint64_t bigSize = 0;
    std::string bigNote; // why the large files are smaller than asked, if they are
};

Scratch scratch;

// Puts everything written so far on the disk. Every timed run starts from there, as a player's
// game directory does, and none pays for the write-back of the one before.
void settle() {
    const int fd = open(scratch.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0 && syncfs(fd) == 0 && close(fd) == 0, scratch.root.string());
}

void layOut(const fs::path& root, std::uint64_t bigSize) {
    scratch.root = root;
    scratch.pack = root / "pack";
    scratch.emptyGame = root / "game-empty";
    scratch.largeGame = root / "game-large";
    scratch.bigSource = root / "big-pack";
    scratch.bigTarget = root / "big-game";
    for (const auto& group : addons::catalogue)
        fs::create_directories(scratch.pack / std::string(group.packFolder));
    for (const auto& dir :
         {scratch.emptyGame, scratch.largeGame, scratch.bigSource, scratch.bigTarget})
        fs::create_directories(dir);

    // Sizes from a seeded generator whose sequence the language fixes, so every run and every
    // machine copies the same bytes.
    std::mt19937 random(20240917);
    constexpr std::uint32_t smallest = 10 * 1024, largest = 400 * 1024;
    for (const auto& group : addons::catalogue)
        for (const auto& mapping : addons::groupFiles(group.id)) {
            const std::uint64_t size = smallest + random() % (largest - smallest + 1);
            PackFile file{scratch.pack / native(mapping.source),
                          scratch.emptyGame / native(mapping.target),
                          scratch.largeGame / otherCase(native(mapping.target))};
            writeFile(file.source, size, random);
            scratch.packBytes += size;
            scratch.files.push_back(std::move(file));
        }

    for (std::size_t i = 0; i < otherFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "zone%05zu.lvz", i);
        const int fd =
            open((scratch.largeGame / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        check(fd >= 0 && close(fd) == 0, name);
    }
    for (const auto& file : scratch.files)
        fs::copy_file(file.source, file.largeTarget, fs::copy_options::overwrite_existing);

    // The large files and their copies both live on this file system; leave a margin beside
    // them for everything else on it.
    struct statvfs space;
    check(statvfs(root.c_str(), &space) == 0, root.string());
    const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
    const std::uint64_t margin = std::uint64_t{1} << 30;
    const std::uint64_t asked = bigSize;
    while (bigSize > smallestBigSize && 2 * bigFiles * bigSize + margin > free)
        bigSize /= 2;
    if (bigSize != asked) {
        std::ostringstream note;
        note << "scaled down from " << (asked >> 20) << " MiB each: " << (free >> 20)
             << " MiB free";
        scratch.bigNote = note.str();
    }
    scratch.bigSize = bigSize;
    for (std::size_t i = 0; i < bigFiles; ++i) {
        scratch.bigSources.push_back(scratch.bigSource / ("tiles" + std::to_string(i) + ".bm2"));
        writeFile(scratch.bigSources.back(), bigSize, random);
    }
    // One untimed copy first: the file system reads in its free-space maps for the new blocks
    // once, and neither of the two timed ways pays that alone on its first run.
    for (const auto& source : scratch.bigSources)
        fs::copy_file(source, scratch.bigTarget / source.filename());
    clearDirectory(scratch.bigTarget);
    settle();
}

const addons::Selection everything = [](std::size_t) { return addons::Tick::Ticked; };

addons::Locations locations(const fs::path& game) {
    return {[game] { return game.string(); }, [] { return scratch.pack.string(); }};
}

// A fresh file-service object for each run, as at the first install after the program starts;
// made and dropped outside the timed part, since the program keeps one for its whole run.
class FreshServices {
public:
    platform::SystemFileServices& renew() {
        files_.reset();
        return files_.emplace(platform::MappingContext{scratch.root.string(), {}});
    }

private:
    std::optional<platform::SystemFileServices> files_;
};

using Operation = addons::Failures (*)(const addons::AddonGroup&, const addons::Selection&,
                                       const addons::Locations&, addons::FileServices&);

// Runs one operation over all four groups with every option ticked; a failure ends the benchmark.
bool runAll(benchmark::State& state, Operation operation, const addons::Locations& where,
            addons::FileServices& files) {
    for (const auto& group : addons::catalogue)
        if (const auto failures = operation(group, everything, where, files); !failures.empty()) {
            state.SkipWithError(addons::describe(failures.front()).c_str());
            return false;
        }
    return true;
}

// Times `operation` on `game`, each run with a fresh file-service object, as the first
// operation after start-up; `prepare` sets the game directory up outside the timing.
template <typename Prepare>
void timeOperation(benchmark::State& state, Operation operation, const fs::path& game,
                   Prepare prepare) {
    const auto where = locations(game);
    FreshServices fresh;
    double scans = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        settle();
        auto& files = fresh.renew();
        state.ResumeTiming();
        if (!runAll(state, operation, where, files))
            return;
        scans += static_cast<double>(files.directoryScans());
    }
    state.counters["scans"] = benchmark::Counter(scans, benchmark::Counter::kAvgIterations);
}

// The floor of any installer: the library's own copy over the same native paths, nothing
// mapped, no temporary file.
void floorCopy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        clearDirectory(scratch.emptyGame);
        settle();
        state.ResumeTiming();
        for (const auto& file : scratch.files)
            fs::copy_file(file.source, file.target, fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scratch.packBytes));
}

void restoreLargeTargets() {
    for (const auto& file : scratch.files)
        fs::copy_file(file.source, file.largeTarget, fs::copy_options::overwrite_existing);
}

// For comparison, not a goal: what the same library copy costs when every file replaces one
// already in the large directory, and what plain deletes of those files cost.
void floorCopyLarge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        for (const auto& file : scratch.files)
            fs::copy_file(file.source, file.largeTarget, fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scratch.packBytes));
}

void floorUnlinkLarge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        restoreLargeTargets();
        settle();
        state.ResumeTiming();
        for (const auto& file : scratch.files)
            check(unlink(file.largeTarget.c_str()) == 0, file.largeTarget.string());
    }
    restoreLargeTargets();
}

// For comparison: one reading of every name in the large directory, the least an install or
// uninstall that matches names regardless of case must do there once, and the copy_file and
// unlink loops, given the names, never do.
void readLarge(benchmark::State& state) {
    std::size_t names = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        DIR* dir = opendir(scratch.largeGame.c_str());
        check(dir != nullptr, scratch.largeGame.string());
        names = 0;
        while (readdir(dir) != nullptr)
            ++names;
        closedir(dir);
    }
    state.counters["names"] = static_cast<double>(names);
}

void installEmpty(benchmark::State& state) {
    timeOperation(state, addons::install, scratch.emptyGame,
                  [] { clearDirectory(scratch.emptyGame); });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scratch.packBytes));
}

// Every target is there already under another spelling, among many other files: the install
// replaces each under its spelling on disk. It leaves the directory as it found it.
void installLarge(benchmark::State& state) {
    timeOperation(state, addons::install, scratch.largeGame, [] {});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scratch.packBytes));
}

void uninstallLarge(benchmark::State& state) {
    timeOperation(state, addons::uninstall, scratch.largeGame, [] { restoreLargeTargets(); });
    // Leave the directory ready for the install that may come next in random order.
    restoreLargeTargets();
}

// Before each timed copy: no copies left, and every source read once more, so that both ways
// read them from memory even when the system has let some of their pages go since.
void prepareBigCopy() {
    clearDirectory(scratch.bigTarget);
    settle();
    std::vector<char> buffer(1 << 20);
    for (const auto& source : scratch.bigSources) {
        const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
        check(fd >= 0, source.string());
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
}

void bigCopyInstaller(benchmark::State& state) {
    FreshServices fresh;
    auto& files = fresh.renew();
    std::vector<std::pair<std::string, std::string>> paths;
    for (const auto& source : scratch.bigSources)
        paths.emplace_back(source.string(), (scratch.bigTarget / source.filename()).string());
    for (auto _ : state) {
        state.PauseTiming();
        prepareBigCopy();
        state.ResumeTiming();
        for (const auto& [from, to] : paths)
            if (const auto error = files.copyFile(from, to)) {
                state.SkipWithError(error->reason.c_str());
                return;
            }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(bigFiles * scratch.bigSize));
}

// `cp` as a separate process, the way a player would copy the files by hand.
void bigCopyCp(benchmark::State& state) {
    std::vector<std::string> words{"cp"};
    for (const auto& source : scratch.bigSources)
        words.push_back(source.string());
    words.push_back(scratch.bigTarget.string() + "/");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        prepareBigCopy();
        state.ResumeTiming();
        pid_t child = 0;
        if (const int error = posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ)) {
            state.SkipWithError(std::strerror(error));
            return;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(bigFiles * scratch.bigSize));
}

// Shows the runs as usual and keeps each repetition's time per iteration for the ratios.
class Collector : public benchmark::ConsoleReporter {
public:
    struct Samples {
        std::vector<double> milliseconds, medians;
        std::map<std::string, double> counters; // of the last report
        double median() const;
        bool empty() const { return milliseconds.empty() && medians.empty(); }
        std::string error;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Samples& samples = results[run.run_name.function_name];
            if (run.error_occurred) {
                samples.error = run.error_message;
                continue;
            }
            // Each repetition when the display shows them, else the median of them.
            const bool repetition = run.run_type == Run::RT_Iteration;
            if (!repetition && run.aggregate_name != "median")
                continue;
            (repetition ? samples.milliseconds : samples.medians)
                .push_back(run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters)
                samples.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Samples> results;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Collector::Samples::median() const {
    return ::median(milliseconds.empty() ? medians : milliseconds);
}

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

struct Row {
    std::string what;
    std::string subject, baseline; // benchmark names
    std::string subjectLabel, baselineLabel;
    bool throughput = false; // the ratio is baseline time over subject time
    double goal = 0;         // at most (time) or at least (throughput)
    std::string note;
};

std::string tableRow(const Row& row, const Collector& collector) {
    const auto subject = collector.results.find(row.subject);
    const auto baseline = collector.results.find(row.baseline);
    const std::string goal =
        (row.throughput ? "at least " : "at most ") + fixed(row.goal, 2) + " x";
    const auto missing = [&](const auto& it) {
        return it == collector.results.end() || it->second.empty();
    };
    if (missing(subject) || missing(baseline)) {
        std::string why = "not measured";
        for (const auto& it : {subject, baseline})
            if (it != collector.results.end() && !it->second.error.empty())
                why = "failed: " + it->second.error;
        return "| " + row.what + " | " + why + " | | | " + goal + " | no |";
    }
    const double mine = subject->second.median();
    const double theirs = baseline->second.median();
    std::string measured, against;
    double ratio = 0;
    bool met = false;
    if (row.throughput) {
        const double bytes = bigFiles * static_cast<double>(scratch.bigSize);
        measured = row.subjectLabel + " " + fixed(bytes / mine / 1e6, 2) + " GB/s";
        against = row.baselineLabel + " " + fixed(bytes / theirs / 1e6, 2) + " GB/s";
        ratio = theirs / mine;
        met = ratio >= row.goal;
    } else {
        measured = row.subjectLabel + " " + fixed(mine, 2) + " ms";
        against = row.baselineLabel + " " + fixed(theirs, 2) + " ms";
        ratio = mine / theirs;
        met = ratio <= row.goal;
    }
    if (const auto scans = subject->second.counters.find("scans");
        scans != subject->second.counters.end())
        measured += ", " + fixed(scans->second, 1) + " directory scans";
    std::string what = row.what;
    if (!row.note.empty())
        what += " (" + row.note + ")";
    return "| " + what + " | " + measured + " | " + against + " | " + fixed(ratio, 2) + " x | " +
           goal + " | " + (met ? "yes" : "**no**") + " |";
}

} // namespace

int main(int argc, char** argv) {
    // Defaults first, so that the same flags given on the command line win.
    std::vector<char*> args{argv[0]};
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    fs::path root, rows, contextRows;
    std::uint64_t bigSize = defaultBigSize;
    for (int i = 1; i < count; ++i) {
        const std::string arg = args[i];
        const bool hasValue = i + 1 < count;
        if (arg == "--scratch" && hasValue)
            root = args[++i];
        else if (arg == "--rows" && hasValue)
            rows = args[++i];
        else if (arg == "--context" && hasValue)
            contextRows = args[++i];
        else if (arg == "--big-size" && hasValue)
            bigSize = std::stoull(args[++i]);
        else
            die("unknown argument " + arg +
                "; usage: quelvara-bench-files --scratch DIR [--rows FILE] [--context FILE] "
                "[--big-size BYTES]");
    }
    if (root.empty())
        die("--scratch DIR is needed");
    if (!fs::is_directory(root) || !fs::is_empty(root))
        die("the scratch directory must exist and be empty");
    root = fs::absolute(root);

    std::cerr << "Laying out the pack, a game directory of " << otherFiles
              << " files and the large pack files...\n";
    layOut(root, bigSize);

    const auto small = [](const char* name, void (*function)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            // Many short repetitions in random order: a slow spell of a shared machine then
            // falls on the baselines as much as on the installer.
            ->MinTime(0.1)
            ->Repetitions(21);
    };
    small("floor_copy_file", floorCopy);
    small("install_empty", installEmpty);
    small("install_large", installLarge);
    small("uninstall_large", uninstallLarge);
    small("floor_copy_file_large", floorCopyLarge);
    small("floor_unlink_large", floorUnlinkLarge);
    small("read_large", readLarge);
    const auto big = [](const char* name, void (*function)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(11);
    };
    big("big_copy_installer", bigCopyInstaller);
    big("big_copy_cp", bigCopyCp);

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const std::string mib = std::to_string(scratch.bigSize >> 20);
    const std::string packMb = fixed(static_cast<double>(scratch.packBytes) / 1e6, 1);
    // Each install or uninstall against the same work done plainly in the same directory: the
    // library's copy, or plain deletes, over the same native paths.
    const std::vector<Row> table{
        {"install, all four groups, every option ticked: 52 files (" + packMb +
             " MB, 10 to 400 KB each) into an empty game directory",
         "install_empty",
         "floor_copy_file",
         "install",
         "copy_file loop",
         false,
         1.2,
         {}},
        {"the same into a game directory holding all 52 targets in other letter case and " +
             std::to_string(otherFiles) + " other files",
         "install_large",
         "floor_copy_file_large",
         "install",
         "copy_file loop over the same files there",
         false,
         1.5,
         {}},
        {"uninstall of everything from that game directory",
         "uninstall_large",
         "floor_unlink_large",
         "uninstall",
         "52 unlink calls there",
         false,
         2.0,
         {}},
        {"copying large pack files: " + std::to_string(bigFiles) + " x " + mib + " MiB",
         "big_copy_installer", "big_copy_cp", "copyFile", "cp", true, 0.95, scratch.bigNote},
    };
    std::ostringstream out;
    for (const Row& row : table)
        out << tableRow(row, collector) << "\n";
    const auto time = [&](const std::string& name) {
        const auto it = collector.results.find(name);
        return it == collector.results.end() || it->second.empty() ? 0.0 : it->second.median();
    };
    // Figures for comparison, without goals: what the same work costs any program here.
    struct Comparison {
        const char* what;
        const char *subject, *subjectLabel, *baseline, *baselineLabel;
    };
    std::ostringstream context;
    for (const Comparison& c : {
             Comparison{"copying the 52 files over the other-case files in the large directory",
                        "floor_copy_file_large", "copy_file loop", "floor_copy_file",
                        "copy_file loop into the empty directory"},
             Comparison{"install into the large directory, against the install into the empty one",
                        "install_large", "install", "install_empty", "empty-directory install"},
             Comparison{
                 "uninstall from the large directory, against the install into the empty one",
                 "uninstall_large", "uninstall", "install_empty", "empty-directory install"},
             Comparison{"one reading of every name in the large directory, which matching names "
                        "regardless of case needs once, against the copy_file loop there",
                        "read_large", "readdir loop", "floor_copy_file_large", "copy_file loop"},
             Comparison{"the same reading, against the 52 unlink calls there", "read_large",
                        "readdir loop", "floor_unlink_large", "unlink calls"},
         })
        if (const double mine = time(c.subject), theirs = time(c.baseline); mine > 0 && theirs > 0)
            context << "| " << c.what << " | " << c.subjectLabel << " " << fixed(mine, 2)
                    << " ms | " << c.baselineLabel << " " << fixed(theirs, 2) << " ms | "
                    << fixed(mine / theirs, 2) << " x |\n";
    std::cout << "\n" << out.str() << context.str();
    const auto save = [](const fs::path& path, const std::string& text) {
        if (path.empty())
            return;
        std::ofstream file(path);
        file << text;
        if (!file.flush())
            die("cannot write " + path.string());
    };
    save(rows, out.str());
    save(contextRows, context.str());
    return 0;
}
