#include "tools/archive.h"

#include <zlib.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace quelvara::tools::archive {

namespace {

constexpr unsigned folderMode = 0755, fileMode = 0644, programMode = 0755;

unsigned mode(const Entry& entry) {
    if (entry.name.ends_with('/'))
        return folderMode;
    return entry.executable ? programMode : fileMode;
}

void le16(std::string& out, std::uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void le32(std::string& out, std::uint32_t v) {
    le16(out, v & 0xffff);
    le16(out, v >> 16);
}

// One zlib stream over all of `bytes`: raw deflate for the zip (windowBits -15), or the gzip
// form with a header of fixed fields (windowBits 31). Level 9, the default memory and strategy.
std::string deflated(std::string_view bytes, bool gzip) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 31 : -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib: deflateInit2 failed");
    // No name and no time; the system byte says Unix whatever system writes it (zlib would
    // write its own), so the stream is the same from every build.
    gz_header header{};
    header.os = 3;
    if (gzip && deflateSetHeader(&stream, &header) != Z_OK) {
        deflateEnd(&stream);
        throw std::runtime_error("zlib: deflateSetHeader failed");
    }
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 64, '\0');
    // zlib takes a non-const pointer but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("zlib: deflate did not finish");
    return out;
}

std::uint32_t crc(std::string_view bytes) {
    return std::uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                               uInt(bytes.size())));
}

// The calendar day of a count of days since 1970-01-01 (proleptic Gregorian).
struct Day {
    int year;
    unsigned month, day;
};
Day civil(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto ofEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const unsigned ofYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * ofYear + 2) / 153;
    const unsigned day = ofYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// The zip's MS-DOS time and date of `time`, read as UTC: the zip has no zone, and a time read
// in the writer's own zone would differ between two squads. Two-second steps, 1980 to 2107.
std::pair<std::uint16_t, std::uint16_t> dosTime(std::int64_t time) {
    constexpr std::int64_t first = 315532800, last = 4354819198; // 1980-01-01, 2107-12-31
    time = std::min(std::max(time, first), last);
    const std::int64_t seconds = time % 86400;
    const Day day = civil(time / 86400);
    return {std::uint16_t((seconds / 3600) << 11 | (seconds / 60 % 60) << 5 | (seconds % 60) / 2),
            std::uint16_t((day.year - 1980) << 9 | day.month << 5 | day.day)};
}

void putOctal(char* field, std::size_t width, std::uint64_t value) {
    // width - 1 digits and a NUL, as ustar writes numbers.
    for (std::size_t i = width - 1; i-- > 0; value >>= 3)
        field[i] = char('0' + (value & 7));
    field[width - 1] = '\0';
    if (value != 0)
        throw std::length_error("a number too large for a ustar field");
}

void putText(char* field, std::size_t width, std::string_view text) {
    if (text.size() > width)
        throw std::length_error("a name too long for ustar: " + std::string(text));
    text.copy(field, text.size());
}

// One ustar header block: a name longer than 100 bytes is split at a '/' into prefix and name.
std::string tarHeader(const Entry& entry, std::uint64_t size, std::int64_t time) {
    std::array<char, 512> block{};
    const bool folder = entry.name.ends_with('/');
    std::string_view name = entry.name, prefix;
    if (name.size() > 100) {
        // The last '/' that leaves at most 100 bytes after it (a folder's own closing '/' aside).
        std::size_t cut = name.find('/', name.size() - 101);
        if (cut == std::string_view::npos || cut + 1 == name.size())
            throw std::length_error("a name too long for ustar: " + entry.name);
        prefix = name.substr(0, cut);
        name = name.substr(cut + 1);
    }
    putText(&block[0], 100, name);
    putOctal(&block[100], 8, mode(entry));
    putOctal(&block[108], 8, 0); // owner
    putOctal(&block[116], 8, 0); // group
    putOctal(&block[124], 12, size);
    putOctal(&block[136], 12, std::uint64_t(std::max<std::int64_t>(time, 0)));
    block[156] = folder ? '5' : '0';
    std::string_view("ustar\0"
                     "00",
                     8)
        .copy(&block[257], 8);
    putOctal(&block[329], 8, 0); // device numbers, which only devices use
    putOctal(&block[337], 8, 0);
    putText(&block[345], 155, prefix);
    // The checksum is summed with its own field as blanks, then written as six digits, a NUL
    // and a blank.
    std::fill(&block[148], &block[156], ' ');
    unsigned sum = 0;
    for (const char c : block)
        sum += static_cast<unsigned char>(c);
    putOctal(&block[148], 7, sum);
    block[155] = ' ';
    return {block.begin(), block.end()};
}

} // namespace

std::string zip(const std::vector<Entry>& entries, std::int64_t time) {
    constexpr std::uint16_t needed = 20, madeByUnix = 3 << 8 | 30, utf8Names = 1 << 11;
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    const auto [dosClock, dosDate] = dosTime(time);
    std::string out, directory;
    for (const auto& entry : entries) {
        const bool folder = entry.name.ends_with('/');
        const std::uint32_t sum = folder ? 0 : crc(entry.content);
        std::string packed = folder ? std::string() : deflated(entry.content, false);
        // Stored where deflate does not make it smaller, as every zip tool does.
        const bool stored = packed.size() >= entry.content.size();
        if (stored)
            packed = entry.content;
        if (entry.content.size() >= limit || out.size() + packed.size() >= limit ||
            entry.name.size() > 0xffff)
            throw std::length_error("too large for a zip without its 64-bit extension: " +
                                    entry.name);
        const auto offset = std::uint32_t(out.size());
        // The fields that the local header and the central directory share.
        std::string common;
        le16(common, needed);
        le16(common, utf8Names);
        le16(common, stored ? 0 : 8);
        le16(common, dosClock);
        le16(common, dosDate);
        le32(common, sum);
        le32(common, std::uint32_t(packed.size()));
        le32(common, std::uint32_t(entry.content.size()));
        le16(common, std::uint16_t(entry.name.size()));
        le16(common, 0); // no extra field

        le32(out, 0x04034b50);
        out += common;
        out += entry.name;
        out += packed;

        le32(directory, 0x02014b50);
        le16(directory, madeByUnix);
        directory += common;
        le16(directory, 0); // no comment
        le16(directory, 0); // disk
        le16(directory, 0); // internal attributes
        // The Unix mode above, the MS-DOS folder attribute below.
        le32(directory, (mode(entry) | (folder ? 0040000 : 0100000)) << 16 | (folder ? 0x10 : 0));
        le32(directory, offset);
        directory += entry.name;
    }
    if (entries.size() > 0xffff || out.size() + directory.size() >= limit)
        throw std::length_error("too large for a zip without its 64-bit extension");
    const auto start = std::uint32_t(out.size());
    out += directory;
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, std::uint16_t(entries.size()));
    le16(out, std::uint16_t(entries.size()));
    le32(out, std::uint32_t(directory.size()));
    le32(out, start);
    le16(out, 0); // no comment
    return out;
}

std::string tarGz(const std::vector<Entry>& entries, std::int64_t time) {
    std::string tar;
    for (const auto& entry : entries) {
        const bool folder = entry.name.ends_with('/');
        tar += tarHeader(entry, folder ? 0 : entry.content.size(), time);
        if (!folder) {
            tar += entry.content;
            tar.append((512 - entry.content.size() % 512) % 512, '\0');
        }
    }
    // Two empty blocks end the archive; tar's own record of 20 blocks rounds it up.
    tar.append(1024, '\0');
    tar.append((10240 - tar.size() % 10240) % 10240, '\0');
    return deflated(tar, true);
}

std::string sha256(std::string_view bytes) {
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto rotr = [](std::uint32_t x, int n) { return x >> n | x << (32 - n); };
    // The message, a one bit, zeros, and its length in bits, in blocks of 64 bytes.
    std::string message(bytes);
    message += char(0x80);
    message.append((64 + 56 - message.size() % 64) % 64, '\0');
    const std::uint64_t bits = std::uint64_t(bytes.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        message += char((bits >> shift) & 0xff);
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i)
            for (std::size_t b = 0; b < 4; ++b)
                w[i] = w[i] << 8 | static_cast<unsigned char>(message[block + 4 * i + b]);
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choice + k[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            for (std::size_t j = 7; j > 0; --j)
                v[j] = v[j - 1];
            v[4] += t1;
            v[0] = t1 + s0 + majority;
        }
        for (std::size_t i = 0; i < 8; ++i)
            h[i] += v[i];
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const std::uint32_t word : h)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += hex[(word >> shift) & 0xf];
    return out;
}

std::string_view zlibBuilt() {
    return ZLIB_VERSION;
}
std::string_view zlibRunning() {
    return zlibVersion();
}

} // namespace quelvara::tools::archive
