// The Windows side of the install benchmark under Wine. Installs every option of all four
// groups, ROUNDS times over, into a game directory, through the Windows program's own file
// services; or writes the batch file with which cmd copies the same 52 files into the same
// directory the same number of times, as a player would copy them by hand.
//
// Usage: quelvara-bench-install.exe PACK GAME ROUNDS [BATCH]
//   PACK, GAME  the pack and game directory texts, as the program joins them (Z:\... under Wine)
//   ROUNDS      how many times over; 0 starts and ends at once, for the cost of starting alone
//   BATCH       writes that batch file instead of installing
// Exits with 1, saying why, if a file could not be copied.

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/systemfiles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quelvara;

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

int writeBatch(const std::string& pack, const std::string& game, int rounds,
               const std::filesystem::path& path) {
    std::ofstream batch(path, std::ios::binary);
    batch << "@echo off\r\n";
    for (int round = 0; round < rounds; ++round)
        for (const auto& group : addons::catalogue)
            for (const auto& mapping : addons::groupFiles(group.id))
                batch << "copy /y \"" << pack << mapping.source << "\" \"" << game << mapping.target
                      << "\" >nul\r\n";
    batch.flush();
    if (!batch) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return 1;
    }
    return 0;
}

int install(const std::string& pack, const std::string& game, int rounds) {
    platform::SystemFileServices files;
    const addons::Locations where{[&game] { return game; }, [&pack] { return pack; }};
    const addons::Selection everything = [](std::size_t) { return addons::Tick::Ticked; };
    for (int round = 0; round < rounds; ++round)
        for (const auto& group : addons::catalogue) {
            const addons::Failures failures = addons::install(group, everything, where, files);
            for (const auto& failure : failures)
                std::fprintf(stderr, "%s\n", addons::describe(failure).c_str());
            if (!failures.empty())
                return 1;
        }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: quelvara-bench-install.exe PACK GAME ROUNDS [BATCH]\n");
        return 2;
    }
    const std::string pack = utf8(argv[1]), game = utf8(argv[2]);
    const int rounds = std::atoi(utf8(argv[3]).c_str());
    return argc == 5 ? writeBatch(pack, game, rounds, argv[4]) : install(pack, game, rounds);
}
