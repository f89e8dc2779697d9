#pragma once
// The names and the mark of this program's temporary files, the same for the Linux and the
// Windows program, so that each sweeps what a killed run of either left in a game directory, and
// nothing of anyone else's.
//
// A file is taken for an abandoned temporary file of this program only when all of these hold:
// - its name is one no person would choose: the prefix, a long random part and an ending of its
//   own (isTemporaryName);
// - it carries the mark that the program alone sets at its making: its last access time is
//   `temporaryMark`, an instant in the future, which no clock gives a file. No write changes an
//   access time, and where the file system follows the usual rule (an access time later than
//   the file's last change stays when the file is read: ext4, tmpfs, NTFS, as measured) no read
//   does either;
// - it is an ordinary file of this user, in the directory itself (no link);
// - its live mark, a lock on its first byte that a copy holds for the file's whole life, can be
//   taken.
// Where the file system cannot keep the mark, what a killed run left stays: FAT through FUSE
// takes no access time, and exFAT through FUSE sets it anew whenever the file is read.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace quelvara::platform {

inline constexpr std::string_view temporaryPrefix = ".quelvara-";
inline constexpr std::string_view temporaryEnding = ".qvpart";
inline constexpr std::size_t temporaryRandomLength = 16; // small letters and digits
inline constexpr std::size_t temporaryNameLength =
    temporaryPrefix.size() + temporaryRandomLength + temporaryEnding.size();

// The mark's access time: 1 January 2100, 00:00:00 UTC, in seconds since 1970; a whole even
// second, so that exFAT's two-second steps keep it exactly, and within the range of FAT's and
// exFAT's dates.
inline constexpr std::int64_t temporaryMark = 4102444800;

// A new name of the pattern, its random part drawn from `random`.
std::string newTemporaryName(std::mt19937_64& random);

// Whether `name` is of the pattern.
bool isTemporaryName(std::string_view name);

} // namespace quelvara::platform
