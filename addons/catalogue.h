#pragma once
// The fixed add-on catalogue: which pack files make up each add-on and under which name each
// lands in the game directory. Compiled in; nothing is read to build it and nothing changes it.
// What the player reads of it (the options' and groups' captions) is the words' layer's:
// forms/texts.h, by group and option index.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quelvara::addons {

// One pack file of an add-on. Both texts start with a backslash and are joined unchanged to a
// base directory text: source to the pack directory, target to the game directory. Uninstall
// deletes the target, the very file that install wrote.
struct FileMapping {
    std::string_view source;
    std::string_view target;
};

struct AddonOption {
    std::span<const FileMapping> files; // handled in this order
};

enum class GroupId { SquadAddons, SquadBanners, ThemedGraphics, ThemedSounds };

struct AddonGroup {
    GroupId id;
    std::string_view packFolder;
    std::span<const AddonOption> options; // by index; the order the operations visit them
};

namespace detail {

inline constexpr FileMapping squadAddonFiles[] = {
    {"\\queladdon\\Disp.bm2", "\\disp.bm2"},       {"\\queladdon\\flag.bm2", "\\flag.bm2"},
    {"\\queladdon\\hlthbar.bm2", "\\hlthbar.bm2"}, {"\\queladdon\\icons.bm2", "\\icons.bm2"},
    {"\\queladdon\\prizes.bm2", "\\prizes.bm2"},   {"\\queladdon\\repel.bm2", "\\repel.bm2"},
    {"\\queladdon\\rocket.bm2", "\\rocket.bm2"},   {"\\queladdon\\ssshield.bm2", "\\ssshield.bm2"},
};

inline constexpr FileMapping bannerFiles[] = {
    {"\\banner\\quel_q.bmp", "\\quel_q.bmp"},
    {"\\banner\\Q_Cadet.bmp", "\\Q_Cadet.bmp"},
    {"\\banner\\Large-Q-lower.bmp", "\\Large-Q-lower.bmp"},
    {"\\banner\\Large-Q-top.bmp", "\\Large-Q-top.bmp"},
};

inline constexpr FileMapping graphicsFiles[] = {
    {"\\shipaddon\\JVROLL.bm2", "\\JVROLL.bm2"},     {"\\shipaddon\\LVROLL.bm2", "\\LVROLL.bm2"},
    {"\\shipaddon\\NWROLL.bm2", "\\NWROLL.bm2"},     {"\\shipaddon\\SHROLL.bm2", "\\SHROLL.bm2"},
    {"\\shipaddon\\SPROLL.bm2", "\\SPROLL.bm2"},     {"\\shipaddon\\TEROLL.bm2", "\\TEROLL.bm2"},
    {"\\shipaddon\\WBROLL.bm2", "\\WBROLL.bm2"},     {"\\shipaddon\\WEROLL.bm2", "\\WEROLL.bm2"},
    {"\\shipaddon\\ships.bm2", "\\ships.bm2"},       {"\\shipaddon\\Trail.bm2", "\\Trail.bm2"},
    {"\\shipaddon\\Ssshield.bm2", "\\Ssshield.bm2"}, {"\\shipaddon\\Prizes.bm2", "\\Prizes.bm2"},
    {"\\shipaddon\\Engyfont.bm2", "\\Engyfont.bm2"}, {"\\shipaddon\\Hlthbar.bm2", "\\Hlthbar.bm2"},
};

inline constexpr FileMapping soundFiles[] = {
    {"\\shipaddon\\bomb1.wa2", "\\bomb1.wa2"},
    {"\\shipaddon\\bomb2.wa2", "\\bomb2.wa2"},
    {"\\shipaddon\\bomb3.wa2", "\\bomb3.wa2"},
    {"\\shipaddon\\bomb4.wa2", "\\bomb4.wa2"},
    {"\\shipaddon\\gun1.wa2", "\\gun1.wa2"},
    {"\\shipaddon\\gun2.wa2", "\\gun2.wa2"},
    {"\\shipaddon\\gun3.wa2", "\\gun3.wa2"},
    {"\\shipaddon\\gun4.wa2", "\\gun4.wa2"},
    {"\\shipaddon\\Explode0.wa2", "\\Explode0.wa2"},
    {"\\shipaddon\\Explode1.wa2", "\\Explode1.wa2"},
    {"\\shipaddon\\Explode2.wa2", "\\Explode2.wa2"},
    {"\\shipaddon\\mine1.wa2", "\\mine1.wa2"},
    {"\\shipaddon\\mine2.wa2", "\\mine2.wa2"},
    {"\\shipaddon\\mine3.wa2", "\\mine3.wa2"},
    {"\\shipaddon\\portal.wa2", "\\portal.wa2"},
    {"\\shipaddon\\repel.wa2", "\\repel.wa2"},
    {"\\shipaddon\\warp.wa2", "\\warp.wa2"},
    {"\\shipaddon\\rocket1.wa2", "\\rocket1.wa2"},
    {"\\shipaddon\\rocket2.wa2", "\\rocket2.wa2"},
    {"\\shipaddon\\wall.wa2", "\\wall.wa2"},
    {"\\shipaddon\\Alarm.wa2", "\\Alarm.wa2"},
    {"\\shipaddon\\ebomb1.wa2", "\\ebomb1.wa2"},
    {"\\shipaddon\\ebomb2.wa2", "\\ebomb2.wa2"},
    {"\\shipaddon\\ebomb3.wa2", "\\ebomb3.wa2"},
    {"\\shipaddon\\ebombex.wa2", "\\ebombex.wa2"},
    {"\\shipaddon\\Thrust.wa2", "\\Thrust.wa2"},
};

// An option's files are the next `count` entries of its group's file table.
template <std::size_t N>
constexpr AddonOption option(const FileMapping (&files)[N], std::size_t first, std::size_t count) {
    return {std::span<const FileMapping>(files).subspan(first, count)};
}

inline constexpr AddonOption squadAddonOptions[] = {
    option(squadAddonFiles, 0, 1), option(squadAddonFiles, 1, 1), option(squadAddonFiles, 2, 1),
    option(squadAddonFiles, 3, 1), option(squadAddonFiles, 4, 1), option(squadAddonFiles, 5, 1),
    option(squadAddonFiles, 6, 1), option(squadAddonFiles, 7, 1),
};

inline constexpr AddonOption bannerOptions[] = {
    option(bannerFiles, 0, 1),
    option(bannerFiles, 1, 1),
    option(bannerFiles, 2, 1),
    option(bannerFiles, 3, 1),
};

inline constexpr AddonOption graphicsOptions[] = {
    option(graphicsFiles, 0, 9),  option(graphicsFiles, 9, 1),  option(graphicsFiles, 10, 1),
    option(graphicsFiles, 11, 1), option(graphicsFiles, 12, 1), option(graphicsFiles, 13, 1),
};

inline constexpr AddonOption soundOptions[] = {
    option(soundFiles, 0, 4),  option(soundFiles, 4, 4),  option(soundFiles, 8, 3),
    option(soundFiles, 11, 3), option(soundFiles, 14, 1), option(soundFiles, 15, 1),
    option(soundFiles, 16, 1), option(soundFiles, 17, 2), option(soundFiles, 19, 1),
    option(soundFiles, 20, 1), option(soundFiles, 21, 4), option(soundFiles, 25, 1),
};

} // namespace detail

// In GroupId order.
inline constexpr std::array<AddonGroup, 4> catalogue = {{
    {GroupId::SquadAddons, "queladdon", detail::squadAddonOptions},
    {GroupId::SquadBanners, "banner", detail::bannerOptions},
    {GroupId::ThemedGraphics, "shipaddon", detail::graphicsOptions},
    {GroupId::ThemedSounds, "shipaddon", detail::soundOptions},
}};

constexpr const AddonGroup& group(GroupId id) {
    return catalogue[static_cast<std::size_t>(id)];
}

// All file mappings of a group, in the order install handles them when every option is ticked.
constexpr std::span<const FileMapping> groupFiles(GroupId id) {
    const auto& options = group(id).options;
    return {options.front().files.data(),
            options.back().files.data() + options.back().files.size()};
}

} // namespace quelvara::addons
