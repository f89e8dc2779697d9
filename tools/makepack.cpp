// Writes a demo pack: every file that the catalogue names, as a small stand-in of the right kind,
// so that installs can be tried, tested and timed without the squad's own artwork and sounds.
// Graphics and banners become tiny bitmaps, sounds short tones; each file's colour or pitch comes
// from its name, so no two files are alike and a misplaced copy shows. The same bytes every run.
//
// Usage: quelvara-makepack <pack-dir> [--size BYTES]
//   --size  makes every file about BYTES long (still a valid bitmap or sound), for benchmarks.

#include "addons/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using quelvara::addons::catalogue;

void le16(std::string& out, std::uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void le32(std::string& out, std::uint32_t v) {
    le16(out, v & 0xffff);
    le16(out, v >> 16);
}

// FNV-1a: the colours and pitch of a stand-in from its name, and a fingerprint of its bytes.
std::uint64_t fingerprint(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint32_t name32(std::string_view name) {
    const std::uint64_t h = fingerprint(name);
    return std::uint32_t(h ^ (h >> 32));
}

// A 24-bit bitmap in two colours of the name: diagonal stripes, at least 16 x 16.
std::string bitmap(std::string_view name, std::size_t size) {
    constexpr std::size_t headers = 14 + 40;
    const std::size_t pixels = size > headers ? size - headers : 0;
    // Roughly square; a width that is a multiple of 4 needs no row padding.
    const std::size_t side = std::size_t(std::sqrt(double(pixels) / 3));
    const std::size_t w = std::max<std::size_t>(16, side / 4 * 4);
    const std::size_t h = std::max<std::size_t>(16, pixels / (3 * w));
    const std::uint32_t hash = name32(name), other = name32(std::string(name) + "#");
    std::string out;
    out.reserve(headers + 3 * w * h);
    out += "BM";
    le32(out, std::uint32_t(headers + 3 * w * h));
    le32(out, 0);
    le32(out, headers);
    le32(out, 40);
    le32(out, std::uint32_t(w));
    le32(out, std::uint32_t(h));
    le16(out, 1);
    le16(out, 24);
    le32(out, 0); // BI_RGB
    le32(out, std::uint32_t(3 * w * h));
    le32(out, 2835);
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t c = ((x + y) / 4) % 2 ? other : hash;
            out += char(c & 0xff); // blue, green, red
            out += char((c >> 8) & 0xff);
            out += char((c >> 16) & 0xff);
        }
    return out;
}

// An 8 kHz 8-bit mono tone whose pitch and phase come from the name, at least 0.1 s long.
std::string sound(std::string_view name, std::size_t size) {
    constexpr std::uint32_t rate = 8000;
    constexpr std::size_t headers = 44;
    // An even length: a RIFF chunk of odd length would need a pad byte.
    const std::size_t samples =
        std::max<std::size_t>(rate / 10, (size > headers ? size - headers : 0) / 2 * 2);
    const std::uint32_t hash = name32(name);
    const double pitch = 200 + double(hash % 18000) / 10; // 200 to 2000 Hz
    const double phase = double(hash >> 16) / 65536 * 2 * std::numbers::pi;
    std::string out;
    out.reserve(headers + samples);
    out += "RIFF";
    le32(out, std::uint32_t(headers - 8 + samples));
    out += "WAVEfmt ";
    le32(out, 16);
    le16(out, 1); // PCM
    le16(out, 1); // mono
    le32(out, rate);
    le32(out, rate); // bytes a second
    le16(out, 1);    // block align
    le16(out, 8);    // bits a sample
    out += "data";
    le32(out, std::uint32_t(samples));
    for (std::size_t i = 0; i < samples; ++i) {
        // Short fades at both ends so that the tone does not click.
        const double fade = std::min({1.0, double(i) / 80, double(samples - 1 - i) / 80});
        const double v = std::sin(2 * std::numbers::pi * pitch * double(i) / rate + phase);
        out += char(std::uint8_t(std::lround(128 + 100 * fade * v)));
    }
    return out;
}

// The pack file for a catalogue source such as "\queladdon\Disp.bm2".
fs::path packPath(const fs::path& pack, std::string_view source) {
    std::string relative(source.substr(1));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return pack / relative;
}

int usage() {
    std::cerr << "usage: quelvara-makepack <pack-dir> [--size BYTES]\n";
    return 2;
}

std::optional<std::size_t> parseSize(std::string_view text) {
    std::size_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v == 0)
        return std::nullopt;
    return v;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> pack;
    std::size_t size = 0; // 0: as small as each kind allows
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--size" || arg.starts_with("--size=")) {
            const std::string_view value =
                arg == "--size" ? (++i < argc ? std::string_view(argv[i]) : "") : arg.substr(7);
            const auto parsed = parseSize(value);
            if (!parsed) {
                std::cerr << "quelvara-makepack: --size needs a whole number of bytes\n";
                return usage();
            }
            size = *parsed;
        } else if (arg.starts_with("-") || pack) {
            return usage();
        } else {
            pack = fs::path(arg);
        }
    }
    if (!pack)
        return usage();

    std::error_code error;
    for (const auto& group : catalogue) {
        const fs::path folder = *pack / std::string(group.packFolder);
        if (fs::create_directories(folder, error); error) {
            std::cerr << "quelvara-makepack: cannot create " << folder << ": " << error.message()
                      << "\n";
            return 1;
        }
    }
    // Files stay distinct only while their names hash apart; a fingerprint of each file's bytes
    // catches a clash without holding every file in memory.
    std::map<std::uint64_t, std::string_view> seen;
    std::size_t written = 0;
    for (const auto& group : catalogue)
        for (const auto& option : group.options)
            for (const auto& file : option.files) {
                const std::string bytes = file.source.ends_with(".wa2") ? sound(file.source, size)
                                                                        : bitmap(file.source, size);
                if (const auto [it, fresh] = seen.emplace(fingerprint(bytes), file.source);
                    !fresh) {
                    std::cerr << "quelvara-makepack: " << file.source << " and " << it->second
                              << " came out alike\n";
                    return 1;
                }
                const fs::path path = packPath(*pack, file.source);
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(bytes.size()));
                if (!out.flush()) {
                    std::cerr << "quelvara-makepack: cannot write " << path << "\n";
                    return 1;
                }
                ++written;
            }
    std::cout << "quelvara-makepack: " << written << " pack files in " << pack->string() << "\n";
    return 0;
}
