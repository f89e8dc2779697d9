#!/usr/bin/env python3
"""Lists a release archive as Python's own readers see it, one line an entry:

    NAME MODE TIME OWNER CONTENT

NAME as stored (a folder ends in '/'); MODE in octal; TIME in UTC; OWNER "uid:gid uname:gname"
for a tarball, "utf8" or "cp437" (the names' flag) for a zip; CONTENT "-" for a folder, else
"crlf", "lf" or "mixed" for a .txt file and the SHA-256 sum of anything else. The readers'
own checks run first: every zip entry's CRC (testzip) and every tar header's ustar magic.
Exits 1, saying why, when a reader refuses the archive.

Usage: archives.py ARCHIVE
"""
import datetime
import gzip
import hashlib
import sys
import tarfile
import zipfile


def ends(data):
    crlf = data.count(b"\r\n")
    lf = data.count(b"\n") - crlf
    if crlf and not lf and data.count(b"\r") == crlf:
        return "crlf"
    if lf and not crlf and b"\r" not in data:
        return "lf"
    return "mixed"


def content(name, data):
    if name.endswith("/"):
        return "-"
    if name.endswith(".txt"):
        return ends(data)
    return hashlib.sha256(data).hexdigest()


def zip_lines(path):
    with zipfile.ZipFile(path) as archive:
        bad = archive.testzip()
        if bad is not None:
            sys.exit(f"{path}: the CRC of {bad} does not match")
        for info in archive.infolist():
            when = datetime.datetime(*info.date_time).strftime("%Y-%m-%d %H:%M:%S")
            flag = "utf8" if info.flag_bits & 0x800 else "cp437"
            data = b"" if info.is_dir() else archive.read(info)
            yield f"{info.filename} {info.external_attr >> 16:o} {when} {flag} " + content(
                info.filename, data)


def tar_lines(path):
    raw = gzip.open(path).read()
    with tarfile.open(path, "r:gz") as archive:
        for member in archive.getmembers():
            header = raw[member.offset:member.offset + 512]
            if header[257:265] != b"ustar\x0000":
                sys.exit(f"{path}: {member.name} has no ustar header")
            name = member.name + ("/" if member.isdir() else "")
            when = datetime.datetime.fromtimestamp(member.mtime, datetime.timezone.utc)
            data = archive.extractfile(member).read() if member.isfile() else b""
            yield (f"{name} {member.mode:o} {when:%Y-%m-%d %H:%M:%S} "
                   f"{member.uid}:{member.gid} {member.uname}:{member.gname} " +
                   content(name, data))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    try:
        lines = list(zip_lines(path) if path.endswith(".zip") else tar_lines(path))
    except (zipfile.BadZipFile, tarfile.TarError, OSError, EOFError) as error:
        sys.exit(f"{path}: {error}")
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()
