// Unpacks a zip as a Windows player's unzip tool does, for the release's test under Wine, which
// has none of its own: the central directory read, each entry's local header followed to its
// data, names taken as UTF-8 when flagged (else as code page 437's ASCII part), folders made,
// files inflated and checked against their CRC. Usage: unpack.exe ZIP DIR; prints each name.

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::uint32_t le(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(at + std::size_t(i)));
    return v;
}

int fail(const std::string& why) {
    std::cerr << "unpack: " << why << "\n";
    return 1;
}

std::string inflated(const std::string& packed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.total_out == size ? out : std::string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: unpack.exe ZIP DIR");
    std::ostringstream read;
    read << std::ifstream(argv[1], std::ios::binary).rdbuf();
    const std::string zip = read.str();
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        return fail("no end of central directory");
    const std::uint32_t count = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (le(zip, at, 4) != 0x02014b50)
            return fail("a broken central directory");
        const std::uint32_t flags = le(zip, at + 8, 2), method = le(zip, at + 10, 2);
        const std::uint32_t crc = le(zip, at + 16, 4), packedSize = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4), nameLength = le(zip, at + 28, 2);
        const std::uint32_t extra = le(zip, at + 30, 2), comment = le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, nameLength);
        at += 46 + nameLength + extra + comment;
        for (const char c : name)
            if (!(flags & 0x800) && static_cast<unsigned char>(c) >= 0x80)
                return fail(name + ": a name beyond ASCII without the UTF-8 flag");
        if (le(zip, local, 4) != 0x04034b50 || le(zip, local + 26, 2) != nameLength ||
            zip.substr(local + 30, nameLength) != name)
            return fail(name + ": its local header does not match the directory");
        const fs::path path = fs::path(argv[2]) / fs::path(std::u8string(name.begin(), name.end()));
        std::cout << name << "\n";
        if (name.ends_with('/')) {
            fs::create_directories(path);
            continue;
        }
        const std::string packed =
            zip.substr(local + 30 + nameLength + le(zip, local + 28, 2), packedSize);
        const std::string bytes = method == 0   ? packed
                                  : method == 8 ? inflated(packed, size)
                                                : std::string();
        if (bytes.size() != size ||
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())) != crc)
            return fail(name + ": its data does not unpack to its size and CRC");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    return 0;
}
