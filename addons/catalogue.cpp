#include "addons/catalogue.h"

namespace quelvara::addons {
namespace {

// Each group's options must tile its file table: consecutive, in order, none empty, none
// longer than nine files, so that the options' order is the order of the table.
constexpr bool optionsTileFiles(const AddonGroup& g) {
    const FileMapping* next = g.options.front().files.data();
    for (const auto& o : g.options) {
        if (o.files.data() != next || o.files.empty() || o.files.size() > 9)
            return false;
        next += o.files.size();
    }
    return true;
}

// A source is "\<pack folder>\<name>" and its target "\<name>"; the one known exception is the
// display, which the pack spells "Disp.bm2" and the game "disp.bm2".
constexpr bool mappingShaped(const AddonGroup& g, const FileMapping& m) {
    const auto folder = m.source.substr(1, g.packFolder.size());
    if (m.source.front() != '\\' || folder != g.packFolder ||
        m.source.substr(1 + g.packFolder.size()).front() != '\\' || m.target.front() != '\\')
        return false;
    const auto name = m.source.substr(1 + g.packFolder.size());
    return name == m.target || (name == "\\Disp.bm2" && m.target == "\\disp.bm2");
}

constexpr bool groupShaped(const AddonGroup& g) {
    if (!optionsTileFiles(g))
        return false;
    for (const auto& m : groupFiles(g.id))
        if (!mappingShaped(g, m))
            return false;
    return true;
}

constexpr std::size_t totalFiles() {
    std::size_t n = 0;
    for (const auto& g : catalogue)
        n += groupFiles(g.id).size();
    return n;
}

static_assert(group(GroupId::SquadAddons).options.size() == 8);
static_assert(group(GroupId::SquadBanners).options.size() == 4);
static_assert(group(GroupId::ThemedGraphics).options.size() == 6);
static_assert(group(GroupId::ThemedSounds).options.size() == 12);
static_assert(groupFiles(GroupId::ThemedGraphics).size() == 14);
static_assert(groupFiles(GroupId::ThemedSounds).size() == 26);
static_assert(totalFiles() == 52);
static_assert(groupShaped(catalogue[0]) && groupShaped(catalogue[1]) && groupShaped(catalogue[2]) &&
              groupShaped(catalogue[3]));
static_assert(catalogue[0].id == GroupId::SquadAddons && catalogue[1].id == GroupId::SquadBanners &&
              catalogue[2].id == GroupId::ThemedGraphics &&
              catalogue[3].id == GroupId::ThemedSounds);

} // namespace
} // namespace quelvara::addons
