#include "platform/windowsspellings.h"

#include "platform/namerule.h"
#include "platform/windowspaths.h"

#include <windows.h>

namespace quelvara::platform::windows {

// Where the volume matches names regardless of case itself, told by `name`, a name there:
// looked up in other letters, the system answers with the volume's spelling, unless the volume
// found the name itself. None elsewhere: the system then finds the spelling of a name it
// replaces itself, and a listing of a large directory would cost every install.
std::optional<Spellings::Names> Spellings::read(const std::wstring& directory,
                                                std::wstring_view name) {
    std::wstring other(name);
    for (wchar_t& c : other)
        c = (c >= L'a' && c <= L'z')   ? c - L'a' + L'A'
            : (c >= L'A' && c <= L'Z') ? c - L'A' + L'a'
                                       : c;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(forSystem(directory + other).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    if (other == name || other != found.cFileName)
        return std::nullopt;
    Names names;
    search = FindFirstFileExW(forSystem(directory + L"*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (const auto [spelt, added] =
                names.try_emplace(foldName(utf8(found.cFileName)), found.cFileName);
            !added)
            spelt->second.clear();
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::wstring Spellings::onDisk(const std::wstring& directory, const std::string& folded,
                               std::wstring_view name) {
    auto [known, first] = directories_.try_emplace(folded);
    if (first)
        known->second = read(directory, name);
    if (known->second)
        if (const auto spelt = known->second->find(foldName(utf8(name)));
            spelt != known->second->end() && !spelt->second.empty())
            return directory + spelt->second;
    return directory + std::wstring(name);
}

} // namespace quelvara::platform::windows
