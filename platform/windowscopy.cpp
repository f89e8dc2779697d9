#include "platform/windowscopy.h"

#include <vector>

namespace quelvara::platform::windows {

CopyError copyContent(HANDLE in, HANDLE out) {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return {GetLastError(), true};
        if (got == 0)
            return {};
        for (DWORD done = 0; done < got;) {
            DWORD put = 0;
            if (!WriteFile(out, buffer.data() + done, got - done, &put, nullptr))
                return {GetLastError(), false};
            done += put;
        }
    }
}

} // namespace quelvara::platform::windows
