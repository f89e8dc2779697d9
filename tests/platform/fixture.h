#pragma once
// A small directory tree on the real disk for one test: files, directories, links and fifos by
// relative path, and what is in a directory afterwards, dot-files included.

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

class Tree {
public:
    Tree() { QVERIFY(dir_.isValid()); }

    std::string root() const { return dir_.path().toStdString(); }
    std::string at(const std::string& relative) const { return root() + "/" + relative; }

    void file(const std::string& relative, const std::string& content = "x") const {
        std::ofstream(at(relative), std::ios::binary) << content;
    }
    void directory(const std::string& relative) const { mkdir(at(relative).c_str(), 0755); }
    void link(const std::string& relative, const std::string& target) const {
        QCOMPARE(symlink(target.c_str(), at(relative).c_str()), 0);
    }
    void fifo(const std::string& relative) const {
        QCOMPARE(mkfifo(at(relative).c_str(), 0644), 0);
    }
    void mode(const std::string& relative, mode_t mode) const {
        QCOMPARE(chmod(at(relative).c_str(), mode), 0);
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    struct stat status(const std::string& relative) const {
        struct stat s {};
        lstat(at(relative).c_str(), &s);
        return s;
    }
    // Every entry of the directory, hidden ones too, in byte order.
    std::vector<std::string> names(const std::string& relative = {}) const {
        std::vector<std::string> out;
        if (DIR* d = opendir(relative.empty() ? root().c_str() : at(relative).c_str())) {
            while (const dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    out.emplace_back(e->d_name);
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    QTemporaryDir dir_;
};

// Turns a list of std::string into one readable text for QCOMPARE.
inline QString listed(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& item : items)
        out << QString::fromStdString(item);
    return out.join(" | ");
}
