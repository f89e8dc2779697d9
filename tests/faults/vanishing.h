#pragma once
// File services that forward to the real ones and, right after the n-th call, let a case act:
// take the game directory away midway, as another program might.

#include "addons/fileservices.h"

#include <functional>
#include <string>
#include <utility>

namespace faults {

class Vanishing final : public quelvara::addons::FileServices {
public:
    Vanishing(quelvara::addons::FileServices& real, int after, std::function<void()> vanish)
        : real_(real), after_(after), vanish_(std::move(vanish)) {}
    quelvara::addons::Error copyFile(const std::string& source,
                                     const std::string& target) override {
        auto result = real_.copyFile(source, target);
        counted();
        return result;
    }
    quelvara::addons::Existence fileExists(const std::string& path) override {
        auto result = real_.fileExists(path);
        counted();
        return result;
    }
    quelvara::addons::Error deleteFile(const std::string& path) override {
        auto result = real_.deleteFile(path);
        counted();
        return result;
    }
    // What the real services keep for one press, they keep here too.
    void pressBegins() override { real_.pressBegins(); }
    void pressEnds() override { real_.pressEnds(); }

private:
    void counted() {
        if (++calls_ == after_)
            vanish_();
    }
    quelvara::addons::FileServices& real_;
    int after_;
    std::function<void()> vanish_;
    int calls_ = 0;
};

} // namespace faults
