#include "win32/hook.h"

#include "win32/controls.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace quelvara::win32 {

namespace {

struct Chain {
    WNDPROC control = nullptr;                // the control's own procedure
    std::vector<std::unique_ptr<Hook>> hooks; // the latest last
    int running = 0;                          // messages being handled, nested ones included
    bool destroyed = false;                   // gone once the last of them is done
};

// Each hooked control's hooks, by its window. Kept in the program rather than in a property of
// the window, which costs a call to the window system (under Wine a round trip to its server)
// at every message. The windows all live on one thread.
std::unordered_map<HWND, Chain*>& chains() {
    static std::unordered_map<HWND, Chain*> all;
    return all;
}

Chain* chainOf(HWND window) {
    const auto at = chains().find(window);
    return at == chains().end() ? nullptr : at->second;
}

LRESULT CALLBACK hooked(HWND window, UINT message, WPARAM w, LPARAM l) {
    Chain* chain = chainOf(window);
    if (chain == nullptr)
        return DefWindowProcW(window, message, w, l);
    const WNDPROC control = chain->control;
    std::optional<LRESULT> answer;
    ++chain->running;
    // By place, not by iterator: a hook may add another, which sees the next message.
    for (std::size_t i = chain->hooks.size(); i-- > 0 && !answer;) {
        answer = (*chain->hooks[i])(window, message, w, l);
        if (message == WM_NCDESTROY)
            answer.reset(); // every hook hears of the end
    }
    --chain->running;
    if (message == WM_NCDESTROY) {
        // The control's own procedure goes back in place for its last message.
        if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&hooked))
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control));
        chains().erase(window);
        chain->destroyed = true;
    }
    // A hook that destroyed its own control leaves the chain to the outermost message.
    if (chain->destroyed && chain->running == 0)
        delete chain;
    return answer ? *answer : CallWindowProcW(control, window, message, w, l);
}

} // namespace

void hook(HWND control, Hook hook) {
    Chain* chain = chainOf(control);
    if (chain == nullptr) {
        auto made = std::make_unique<Chain>();
        chains()[control] = made.get();
        SetLastError(0);
        const LONG_PTR own =
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hooked));
        if (own == 0) {
            chains().erase(control);
            failed("SetWindowLongPtrW");
        }
        made->control = reinterpret_cast<WNDPROC>(own);
        chain = made.release();
    }
    chain->hooks.push_back(std::make_unique<Hook>(std::move(hook)));
}

} // namespace quelvara::win32
