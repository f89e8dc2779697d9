// The squad's tool: quelvara-packcheck PACKDIR checks a pack before it ships;
//   --release PACKDIR OUTDIR   checks it, then writes the players' archives and SHA256SUMS
//   --kit OUTDIR               writes the squad kit's own archives from the files beside it
//   --version                  prints the version the archives are named for
//   --tree                     prints the folder tree a pack needs
//   --readme FILE              writes that tree and the notes into FILE between their markers
#include "platform/console.h"
#include "tools/packcheck.h"
#include "tools/release.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quelvara::platform::consoleWrite;

fs::path diskPath(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

int usage() {
    consoleWrite("usage: quelvara-packcheck PACKDIR\n"
                 "       quelvara-packcheck --release PACKDIR OUTDIR\n"
                 "       quelvara-packcheck --kit OUTDIR | --version | --tree | --readme FILE\n"
                 "On Windows, drag the pack folder onto quelvara-packcheck.exe to check it.\n",
                 true);
    return 2;
}

int rewrite(const std::string& path) {
    std::ostringstream readme;
    readme << std::ifstream(diskPath(path), std::ios::binary).rdbuf();
    std::string text = readme.str();
    if (!quelvara::tools::writeReadme(text)) {
        consoleWrite("quelvara-packcheck: " + path + " lacks the markers of a part it holds\n",
                     true);
        return 1;
    }
    std::ofstream out(diskPath(path), std::ios::binary | std::ios::trunc);
    out << text;
    return out.flush() ? 0 : 1;
}

int run(const std::vector<std::string>& args) {
    const std::string first = args.empty() ? "" : args[0];
    std::ostringstream report;
    int status = 2;
    if (args.size() == 1 && first == "--version") {
        report << quelvara::tools::versionText() << "\n";
        status = 0;
    } else if (args.size() == 1 && first == "--tree") {
        report << quelvara::tools::packTree();
        status = 0;
    } else if (args.size() == 2 && first == "--readme") {
        return rewrite(args[1]);
    } else if (args.size() == 3 && first == "--release") {
        status = quelvara::tools::makeRelease(diskPath(args[1]), args[1],
                                              quelvara::platform::programFolder(),
                                              diskPath(args[2]), report);
    } else if (args.size() == 2 && first == "--kit") {
        status = quelvara::tools::makeKit(quelvara::platform::programFolder(), diskPath(args[1]),
                                          report);
    } else if (args.size() == 1 && !first.empty() && !first.starts_with("-")) {
        status = quelvara::tools::reportPack(diskPath(first), first, report);
    } else {
        return usage();
    }
    consoleWrite(report.str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const int status = run(quelvara::platform::consoleArguments(argc, argv));
    quelvara::platform::holdOwnConsole();
    return status;
}
