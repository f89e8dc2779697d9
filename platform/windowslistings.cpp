#include "platform/windowslistings.h"

#include "platform/namerule.h"
#include "platform/temporarynames.h"
#include "platform/windowspaths.h"

#include <windows.h>

namespace quelvara::platform::windows {

std::wstring Listing::spelling(std::wstring_view name) const {
    const auto spelt = spellings.find(foldName(utf8(name)));
    return spelt != spellings.end() && !spelt->second.empty() ? spelt->second : std::wstring(name);
}

void Listing::made(const std::wstring& spelt) {
    spellings.try_emplace(foldName(utf8(spelt)), spelt);
}

void Listing::removed(std::wstring_view name) {
    spellings.erase(foldName(utf8(name)));
}

Listing* Listings::of(const std::wstring& directory, const std::string& folded) {
    if (const auto known = read_.find(folded); known != read_.end())
        return &known->second;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(forSystem(directory + L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return nullptr;
    Listing listing;
    do {
        const std::string name = utf8(found.cFileName);
        if (name == "." || name == "..")
            continue;
        if (const auto [spelt, added] =
                listing.spellings.try_emplace(foldName(name), found.cFileName);
            !added)
            spelt->second.clear();
        if (isTemporaryName(name) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            listing.temporaries.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return &read_.emplace(folded, std::move(listing)).first->second;
}

} // namespace quelvara::platform::windows
