// The Windows file services at work for the fault tests, which run on Linux: one group's install
// or uninstall (or one copy, again and again) with the real operations and the real services,
// for path texts given on the command line; what failed is printed in the form of outcome.h.
// The tests prepare every case on the Linux side and look at the disk afterwards.
//
//   winrunner install|uninstall GROUP GAME PACK [--rounds N] [--vanish N FROM TO]
//   winrunner copy SOURCE TARGET [--rounds N]
//
// GROUP is the group's index in the catalogue. --vanish moves FROM to TO right after the N-th
// file service call, as another program taking the game directory away would.

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/systemfiles.h"

#include "outcome.h"
#include "vanishing.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace addons = quelvara::addons;

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.resize(out.size() - 1);
    return out;
}

void say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int usage() {
    std::fputs("usage: winrunner install|uninstall GROUP GAME PACK [--rounds N] [--vanish N FROM "
               "TO]\n       winrunner copy SOURCE TARGET [--rounds N]\n",
               stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // The lines go out as bytes: no text-mode line ends on the way to the tests.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.push_back(utf8(argv[i]));
    if (words.empty())
        return usage();
    const std::string& mode = words[0];
    const bool copying = mode == "copy";
    const std::size_t positional = copying ? 3 : 4;
    if ((!copying && mode != "install" && mode != "uninstall") || words.size() < positional)
        return usage();

    int rounds = 1;
    int vanishAfter = 0;
    std::string vanishFrom, vanishTo;
    for (std::size_t i = positional; i < words.size(); ++i) {
        if (words[i] == "--rounds" && i + 1 < words.size()) {
            rounds = std::atoi(words[++i].c_str());
        } else if (words[i] == "--vanish" && i + 3 < words.size()) {
            vanishAfter = std::atoi(words[i + 1].c_str());
            vanishFrom = words[i + 2];
            vanishTo = words[i + 3];
            i += 3;
        } else {
            return usage();
        }
    }

    // One object for the whole run, as the program keeps it.
    quelvara::platform::SystemFileServices real;
    faults::Vanishing vanishing(real, vanishAfter, [&] {
        MoveFileExW(wide(vanishFrom).c_str(), wide(vanishTo).c_str(), 0);
    });
    addons::FileServices& files = vanishAfter > 0 ? static_cast<addons::FileServices&>(vanishing)
                                                  : static_cast<addons::FileServices&>(real);
    for (int round = 0; round < rounds; ++round) {
        addons::Failures failures;
        if (copying) {
            if (addons::Error error = files.copyFile(words[1], words[2]))
                failures.push_back({addons::Failure::Action::Copy, words[1], words[2],
                                    error->reason, error->cause, error->about, error->inSource});
        } else {
            const std::size_t index = static_cast<std::size_t>(std::atoi(words[1].c_str()));
            if (index >= addons::catalogue.size())
                return usage();
            const std::string game = words[2], pack = words[3];
            const addons::Locations where{[game] { return game; }, [pack] { return pack; }};
            const auto all = [](std::size_t) { return addons::Tick::Ticked; };
            failures = mode == "install"
                           ? addons::install(addons::catalogue[index], all, where, files)
                           : addons::uninstall(addons::catalogue[index], all, where, files);
        }
        for (const addons::Failure& failure : failures)
            say(faults::outcome::encode(failure) + "\n");
    }
    say(std::string(faults::outcome::done) + "\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
