// Where the program's own file lies and where it runs, as the system reports them.

#include "platform/process.h"

#include <doctest/doctest.h>

#include <filesystem>

using namespace quelvara::platform;

// The build names the directory this test program is made in.
TEST_CASE("the program's and the working directory") {
    CHECK(programDirectory() ==
          std::filesystem::canonical(QUELVARA_TEST_PROGRAM_DIRECTORY).string());
    CHECK(workingDirectory() == std::filesystem::current_path().string());
}
