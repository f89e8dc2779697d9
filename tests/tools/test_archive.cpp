// The release's archive writer: the sums players check, the formats' limits, and (on Linux)
// small archives of every kind of entry read back by other readers: Info-ZIP's unzip, GNU tar
// and Python's zipfile and tarfile, which see the names, modes, times and bytes written.

#include "tools/archive.h"

#include "platform/fixture.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive = quelvara::tools::archive;

TEST_CASE("SHA-256 sums of known texts") {
    struct Case {
        const char* name;
        std::string text;
        const char* sum;
    };
    // FIPS 180-2's examples, and lengths at the edges of the last block's padding.
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"55 bytes", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"64 bytes", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        SUBCASE(c.name) {
            CHECK(archive::sha256(c.text) == c.sum);
        }
}

TEST_CASE("the zlib of the writer is the zlib it runs with") {
    CHECK(archive::zlibBuilt() == archive::zlibRunning());
}

TEST_CASE("what the formats cannot hold is refused, not written wrong") {
    const std::string folder(60, 'f');
    SUBCASE("a ustar name of more than 100 bytes is split at a folder") {
        const std::string name = folder + "/" + folder + "/file";
        CHECK_NOTHROW(archive::tarGz({{name, "x", false}}, 0));
    }
    SUBCASE("a ustar name with no folder to split at") {
        CHECK_THROWS_AS(archive::tarGz({{std::string(101, 'n'), "x", false}}, 0),
                        std::length_error);
    }
    SUBCASE("a ustar name whose last 100 bytes hold no folder's end") {
        CHECK_THROWS_AS(archive::tarGz({{"a/" + std::string(101, 'n'), "x", false}}, 0),
                        std::length_error);
    }
}

#ifndef _WIN32
namespace {

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        out += "exit " + std::to_string(pclose(pipe) / 256);
    }
    return out;
}

// Bytes that deflate cannot make smaller: they are stored.
std::string noise(std::size_t size) {
    std::string out;
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += char(x & 0xff);
    }
    return out;
}

} // namespace

TEST_CASE("other readers read every kind of entry back") {
    const std::string long1(60, 'l'), long2(60, 'm');
    const std::vector<archive::Entry> entries = {
        {"top/", "", false},
        {"top/caf\xc3\xa9 \xe2\x98\x85.txt", "one\r\ntwo\r\n", false},
        {"top/empty.bin", "", false},
        {"top/noise.bin", noise(3000), false},
        {"top/program", std::string(5000, 'p'), true},
        {"top/" + long1 + "/", "", false},
        {"top/" + long1 + "/" + long2 + ".txt", "lf\n", false},
    };
    // What archives.py prints of each entry but the time and the owner: mode in the zip, mode
    // in the tarball, content.
    struct Listed {
        std::string zipMode, tarMode, content;
    };
    std::vector<Listed> listed;
    for (const auto& entry : entries) {
        const bool folder = entry.name.ends_with('/');
        const std::string mode = folder || entry.executable ? "755" : "644";
        std::string content = archive::sha256(entry.content);
        if (folder)
            content = "-";
        else if (entry.name.ends_with(".txt"))
            content = entry.content.find('\r') != std::string::npos ? "crlf" : "lf";
        listed.push_back({(folder ? "40" : "100") + mode, mode, content});
    }
    const Tree dir;
    struct Case {
        const char* name;
        std::int64_t time;
        const char* zipTime;
        const char* tarTime;
    };
    // The zip's times start in 1980: an earlier one is written as its first.
    const Case times[] = {{"a leap day", 1709214358, "2024-02-29 13:45:58", "2024-02-29 13:45:58"},
                          {"before 1980", 0, "1980-01-01 00:00:00", "1970-01-01 00:00:00"}};
    for (const auto& t : times) {
        SUBCASE(t.name) {
            std::ofstream(dir.at("a.zip"), std::ios::binary) << archive::zip(entries, t.time);
            std::ofstream(dir.at("a.tar.gz"), std::ios::binary) << archive::tarGz(entries, t.time);
            std::string zipExpected, tarExpected;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                zipExpected += entries[i].name;
                zipExpected += " " + listed[i].zipMode;
                zipExpected += std::string(" ") + t.zipTime;
                zipExpected += " utf8 " + listed[i].content + "\n";
                tarExpected += entries[i].name;
                tarExpected += " " + listed[i].tarMode;
                tarExpected += std::string(" ") + t.tarTime;
                tarExpected += " 0:0 : " + listed[i].content + "\n";
            }
            CHECK(run("python3 " QUELVARA_ARCHIVES_PY " '" + dir.at("a.zip") + "'") ==
                  zipExpected + "exit 0");
            CHECK(run("python3 " QUELVARA_ARCHIVES_PY " '" + dir.at("a.tar.gz") + "'") ==
                  tarExpected + "exit 0");
            const std::string unzip = run("unzip -t '" + dir.at("a.zip") + "'");
            CHECK_MESSAGE(unzip.ends_with("No errors detected in compressed data of " +
                                          dir.at("a.zip") + ".\nexit 0"),
                          unzip);
            // GNU tar says nothing of an archive it reads as whole, in POSIX's own format.
            CHECK(run("tar --warning=all -tzf '" + dir.at("a.tar.gz") + "' >/dev/null") ==
                  "exit 0");
        }
    }
}
#endif
