#include "platform/posixfailures.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quelvara::platform {

std::string systemError(const std::string& what, int errorNumber) {
    return what + ": " + std::generic_category().message(errorNumber);
}

addons::Problem writing(const std::string& what, int errorNumber, const std::string& directory) {
    using addons::Cause;
    Cause cause = Cause::Other;
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        if (what == directory)
            cause = Cause::MissingDirectory; // gone since the lookup
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        cause = Cause::ReadOnlyDirectory;
        break;
    case ENOSPC:
    case EDQUOT:
        cause = Cause::NoSpace;
        break;
    case EISDIR:
        cause = Cause::FolderInTheWay;
        break;
    case EBUSY: // a mount point, or a file the system itself holds
    case ETXTBSY:
        cause = Cause::InUse;
        break;
    case ENAMETOOLONG:
        return addons::Problem(systemError(what, errorNumber), Cause::NameTooLong, what)
            .withCode(errorNumber, std::generic_category().message(errorNumber));
    default:
        break;
    }
    return addons::Problem(systemError(what, errorNumber), cause, directory)
        .withCode(errorNumber, std::generic_category().message(errorNumber));
}

addons::Error readOnly(int directory, const std::string& name, const std::string& native,
                       const struct stat& status, const std::string& where) {
    const auto refused = [&] {
        return addons::Problem(native + ": the file is read-only", addons::Cause::ReadOnlyFile,
                               where);
    };
    // The owner's write bit is asked first, since a privileged process passes the access check
    // below whatever the mode says.
    if (!(status.st_mode & S_IWUSR))
        return refused();
    if (faccessat(directory, name.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return refused();
        if (errno != ENOENT)                      // gone meanwhile: nothing is left to protect
            return writing(native, errno, where); // a read-only file system, say
    }
    return std::nullopt;
}

addons::Problem inSource(addons::Problem problem) {
    problem.inSource = true;
    return problem;
}

// EPERM, EACCES and EINVAL count too, so this suits only steps that can be skipped or done another
// way; for a required write it would hide a real failure.
bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EPERM ||
           error == EACCES || error == EINVAL;
}

} // namespace quelvara::platform
