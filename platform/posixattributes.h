#pragma once
// What a replaced game file hands on to its successor (owner, mode, ACL, extended attributes),
// and what Wine keeps of a file's DOS attributes.

#include "addons/fileservices.h"
#include "platform/posixpaths.h"

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace quelvara::platform {

// The replaced file's owner, mode, ACL and extended attributes, as the new one should have them.
struct Replaced {
    struct stat status {};
    std::vector<std::pair<std::string, std::string>> attributes; // the ACL among them
    bool acl = false;
};

// Reads the extended attributes of the file open (O_PATH) as `fd`, found at `native`.
addons::Error readAttributes(int fd, const std::string& native, Replaced& old);

// Gives the new file, open as `fd`, what the replaced one had: owner where allowed, mode, ACL
// and extended attributes. It never grants more than the old file did: where the ACL cannot be
// kept, the group keeps only what the ACL let it have; where ownership cannot be kept, no set-id
// bit is set.
addons::Error takeOver(int fd, const std::string& native, const std::string& directory,
                       const Replaced& old, uid_t user, gid_t group);

// What lies at the target's name before it is replaced: nothing, or a file the new one may
// replace (with what to keep of it), or a reason it may not.
struct Look {
    bool replacing = false; // an ordinary file whose attributes the new one takes
    Replaced old;
    addons::Error refused;
};

Look lookAt(const Resolution& to);

// Wine's DOS attributes of an entry, kept in an extended attribute as "0x" and hex digits;
// a hidden or a system file is absent to a Windows program that asks for no special
// attributes. Read through the directory's descriptor where /proc tells its path.
bool hiddenFromWine(int directory, const std::string& name, const std::string& native);

} // namespace quelvara::platform
