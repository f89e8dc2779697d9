#pragma once
// A small directory tree on the real disk for one test: files, directories and links by
// relative path, and what is in a directory afterwards, dot-files included. Paths are UTF-8 (on
// POSIX systems any bytes), as the file services take them.

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// The file-system path of a text in the program's own encoding, and back.
inline std::filesystem::path diskPath(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class Tree {
public:
    // A new directory of its own under the system's temporary directory.
    Tree() {
        const std::filesystem::path top = std::filesystem::temp_directory_path();
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                top / ("quelvara-test-" + std::to_string(seed()));
            std::error_code failed;
            if (std::filesystem::create_directory(candidate, failed))
                root_ = pathText(candidate);
        }
        REQUIRE(!root_.empty());
    }
    ~Tree() {
        std::error_code ignored;
        std::filesystem::remove_all(diskPath(root_), ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    const std::string& root() const { return root_; }
    std::string at(const std::string& relative) const { return pathText(disk(relative)); }

    void file(const std::string& relative, const std::string& content = "x") const {
        std::ofstream(disk(relative), std::ios::binary) << content;
    }
    void directory(const std::string& relative) const {
        std::error_code failed;
        std::filesystem::create_directory(disk(relative), failed);
        CHECK_MESSAGE(!failed, relative);
    }
    void link(const std::string& relative, const std::string& target) const {
        std::error_code failed;
        std::filesystem::create_symlink(diskPath(target), disk(relative), failed);
        CHECK_MESSAGE(!failed, relative << ": " << failed.message());
    }
    // Permission bits as POSIX writes them (0644).
    void mode(const std::string& relative, unsigned bits) const {
        std::error_code failed;
        std::filesystem::permissions(disk(relative), std::filesystem::perms(bits), failed);
        CHECK_MESSAGE(!failed, relative << ": " << failed.message());
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(disk(relative), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The entry itself, a link not followed.
    std::filesystem::file_status status(const std::string& relative) const {
        std::error_code ignored;
        return std::filesystem::symlink_status(disk(relative), ignored);
    }
    unsigned modeOf(const std::string& relative) const {
        return static_cast<unsigned>(status(relative).permissions()) & 07777u;
    }
    // Every entry of the directory, hidden ones too, in byte order.
    std::vector<std::string> names(const std::string& relative = {}) const {
        std::vector<std::string> out;
        std::error_code failed;
        for (const auto& entry : std::filesystem::directory_iterator(
                 relative.empty() ? diskPath(root_) : disk(relative), failed))
            out.push_back(pathText(entry.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path disk(const std::string& relative) const {
        return diskPath(root_) / diskPath(relative);
    }

    std::string root_;
};
