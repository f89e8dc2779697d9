#pragma once
// A window's accessible object as a screen reader asks for it, for the tree tests: in the
// program's own process, since Wine answers no other.

#include <doctest/doctest.h>

#include <windows.h>

#include <oleacc.h>

#include <memory>

namespace quelvara::testing {

struct Released {
    void operator()(IAccessible* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Released>;

inline Accessible accessibleOf(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    CAPTURE(static_cast<unsigned long>(found));
    REQUIRE(SUCCEEDED(found));
    REQUIRE(object != nullptr);
    return Accessible(object);
}

// The object itself, not one of its parts.
inline VARIANT itself() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

} // namespace quelvara::testing
