// Where the program's own file lies and where it runs, as the system reports them.

#include "platform/process.h"
#include "platform/systemfiles.h"
#include "platform/utf8.h"

#include "fixture.h"

#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace quelvara::platform;

namespace {

// The argument that makes this program print its own directory, for the copies of it below.
constexpr std::string_view printDirectory = "--print-program-directory";

// What the program at `path` prints when asked for its directory.
std::string directoryPrintedBy(const std::string& path) {
    int out[2];
    REQUIRE(pipe(out) == 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string argument(printDirectory);
    char* const argv[] = {const_cast<char*>(path.c_str()), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    REQUIRE(spawned == 0);
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
    return printed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == printDirectory) {
        const std::string directory = programDirectory();
        std::fwrite(directory.data(), 1, directory.size(), stdout);
        return 0;
    }
    return doctest::Context(argc, argv).run();
}

// The build names the directory this test program is made in.
TEST_CASE("the program's and the working directory") {
    CHECK(programDirectory() ==
          std::filesystem::canonical(QUELVARA_TEST_PROGRAM_DIRECTORY).string());
    CHECK(workingDirectory() == std::filesystem::current_path().string());
}

// The program and its pack in a folder whose name a path text cannot carry as it is, beside a
// decoy folder of the name that an escape any text could hold would mix it up with: the pack
// directory's text leads to the program's own pack, never to the decoy's.
TEST_CASE("the program's directory leads to its own pack") {
    struct Case {
        const char* name;
        std::string folder; // the program's, on disk
        std::string decoy;  // beside it
    };
    const Case cases[] = {
        {"a backslash in the name", "squad\\pack", "squad/pack"},
        {"a private character in the name", "pk\xEE\xBF\xA9", "pk\xE9"},
        {"a byte that is not UTF-8 in the name", "pk\xE9", "pk\xEE\xBF\xA9"},
        {"bytes 0x80 and 0xFF", "pk\x80\xFF", "pk\xEE\xBE\x80\xEE\xBF\xBF"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Tree tree;
            for (const std::string& folder : {c.folder, c.decoy}) {
                std::filesystem::create_directories(diskPath(tree.at(folder + "/queladdon")));
                tree.file(folder + "/queladdon/Disp.bm2", folder == c.folder ? "own" : "decoy");
            }
            const std::string program = tree.at(c.folder + "/quelvara-addons");
            std::filesystem::copy_file("/proc/self/exe", diskPath(program));
            tree.mode(c.folder + "/quelvara-addons", 0755);

            const std::string pack = directoryPrintedBy(program);
            CHECK(pack == utf8::pathText(tree.at(c.folder)));
            SystemFileServices files({tree.root(), {}});
            CHECK(!files.copyFile(pack + "\\queladdon\\Disp.bm2", "copied.bm2"));
            CHECK(tree.read("copied.bm2") == "own");
        }
}
