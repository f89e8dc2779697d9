// Checks a squad's pack before it ships: quelvara-packcheck PACKDIR
//   --tree          prints the folder tree a pack needs
//   --readme FILE   writes that tree into FILE between its pack-tree markers
#include "tools/packcheck.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::cerr << "usage: quelvara-packcheck PACKDIR | --tree | --readme FILE\n";
    return 2;
}

int rewrite(const std::string& path) {
    std::ostringstream readme;
    readme << std::ifstream(path, std::ios::binary).rdbuf();
    std::string text = readme.str();
    if (!quelvara::tools::writeTree(text)) {
        std::cerr << "quelvara-packcheck: " << path << " has no pack-tree markers\n";
        return 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return out.flush() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--tree") {
        std::cout << quelvara::tools::packTree();
        return 0;
    }
    if (argc == 3 && first == "--readme")
        return rewrite(argv[2]);
    if (argc != 2 || first.empty() || first.starts_with("-"))
        return usage();
    return quelvara::tools::reportPack(std::filesystem::path(argv[1]), std::cout);
}
