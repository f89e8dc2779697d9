// The catalogue against a listing written out by hand, row by row, apart from the catalogue's
// own tables: a slip made in both a source and its target, or a file moved to another option,
// shows up here although every operation test (which takes its expectations from the catalogue)
// would pass. Uninstall removes each mapping's target, the three Mines sounds included. What the
// player reads of the options is listed with the words (tests/forms/test_texts.cpp).

#include "addons/catalogue.h"

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace quelvara::addons;

namespace {

struct Row {
    GroupId group;
    std::size_t index;
    std::string_view source;
    std::string_view target;
};

constexpr GroupId A = GroupId::SquadAddons;
constexpr GroupId B = GroupId::SquadBanners;
constexpr GroupId G = GroupId::ThemedGraphics;
constexpr GroupId S = GroupId::ThemedSounds;

constexpr Row listing[] = {
    {A, 0, "\\queladdon\\Disp.bm2", "\\disp.bm2"},
    {A, 1, "\\queladdon\\flag.bm2", "\\flag.bm2"},
    {A, 2, "\\queladdon\\hlthbar.bm2", "\\hlthbar.bm2"},
    {A, 3, "\\queladdon\\icons.bm2", "\\icons.bm2"},
    {A, 4, "\\queladdon\\prizes.bm2", "\\prizes.bm2"},
    {A, 5, "\\queladdon\\repel.bm2", "\\repel.bm2"},
    {A, 6, "\\queladdon\\rocket.bm2", "\\rocket.bm2"},
    {A, 7, "\\queladdon\\ssshield.bm2", "\\ssshield.bm2"},

    {B, 0, "\\banner\\quel_q.bmp", "\\quel_q.bmp"},
    {B, 1, "\\banner\\Q_Cadet.bmp", "\\Q_Cadet.bmp"},
    {B, 2, "\\banner\\Large-Q-lower.bmp", "\\Large-Q-lower.bmp"},
    {B, 3, "\\banner\\Large-Q-top.bmp", "\\Large-Q-top.bmp"},

    {G, 0, "\\shipaddon\\JVROLL.bm2", "\\JVROLL.bm2"},
    {G, 0, "\\shipaddon\\LVROLL.bm2", "\\LVROLL.bm2"},
    {G, 0, "\\shipaddon\\NWROLL.bm2", "\\NWROLL.bm2"},
    {G, 0, "\\shipaddon\\SHROLL.bm2", "\\SHROLL.bm2"},
    {G, 0, "\\shipaddon\\SPROLL.bm2", "\\SPROLL.bm2"},
    {G, 0, "\\shipaddon\\TEROLL.bm2", "\\TEROLL.bm2"},
    {G, 0, "\\shipaddon\\WBROLL.bm2", "\\WBROLL.bm2"},
    {G, 0, "\\shipaddon\\WEROLL.bm2", "\\WEROLL.bm2"},
    {G, 0, "\\shipaddon\\ships.bm2", "\\ships.bm2"},
    {G, 1, "\\shipaddon\\Trail.bm2", "\\Trail.bm2"},
    {G, 2, "\\shipaddon\\Ssshield.bm2", "\\Ssshield.bm2"},
    {G, 3, "\\shipaddon\\Prizes.bm2", "\\Prizes.bm2"},
    {G, 4, "\\shipaddon\\Engyfont.bm2", "\\Engyfont.bm2"},
    {G, 5, "\\shipaddon\\Hlthbar.bm2", "\\Hlthbar.bm2"},

    {S, 0, "\\shipaddon\\bomb1.wa2", "\\bomb1.wa2"},
    {S, 0, "\\shipaddon\\bomb2.wa2", "\\bomb2.wa2"},
    {S, 0, "\\shipaddon\\bomb3.wa2", "\\bomb3.wa2"},
    {S, 0, "\\shipaddon\\bomb4.wa2", "\\bomb4.wa2"},
    {S, 1, "\\shipaddon\\gun1.wa2", "\\gun1.wa2"},
    {S, 1, "\\shipaddon\\gun2.wa2", "\\gun2.wa2"},
    {S, 1, "\\shipaddon\\gun3.wa2", "\\gun3.wa2"},
    {S, 1, "\\shipaddon\\gun4.wa2", "\\gun4.wa2"},
    {S, 2, "\\shipaddon\\Explode0.wa2", "\\Explode0.wa2"},
    {S, 2, "\\shipaddon\\Explode1.wa2", "\\Explode1.wa2"},
    {S, 2, "\\shipaddon\\Explode2.wa2", "\\Explode2.wa2"},
    {S, 3, "\\shipaddon\\mine1.wa2", "\\mine1.wa2"},
    {S, 3, "\\shipaddon\\mine2.wa2", "\\mine2.wa2"},
    {S, 3, "\\shipaddon\\mine3.wa2", "\\mine3.wa2"},
    {S, 4, "\\shipaddon\\portal.wa2", "\\portal.wa2"},
    {S, 5, "\\shipaddon\\repel.wa2", "\\repel.wa2"},
    {S, 6, "\\shipaddon\\warp.wa2", "\\warp.wa2"},
    {S, 7, "\\shipaddon\\rocket1.wa2", "\\rocket1.wa2"},
    {S, 7, "\\shipaddon\\rocket2.wa2", "\\rocket2.wa2"},
    {S, 8, "\\shipaddon\\wall.wa2", "\\wall.wa2"},
    {S, 9, "\\shipaddon\\Alarm.wa2", "\\Alarm.wa2"},
    {S, 10, "\\shipaddon\\ebomb1.wa2", "\\ebomb1.wa2"},
    {S, 10, "\\shipaddon\\ebomb2.wa2", "\\ebomb2.wa2"},
    {S, 10, "\\shipaddon\\ebomb3.wa2", "\\ebomb3.wa2"},
    {S, 10, "\\shipaddon\\ebombex.wa2", "\\ebombex.wa2"},
    {S, 11, "\\shipaddon\\Thrust.wa2", "\\Thrust.wa2"},
};

struct GroupRow {
    GroupId id;
    std::string_view packFolder;
};

constexpr GroupRow groupListing[] = {
    {A, "queladdon"},
    {B, "banner"},
    {G, "shipaddon"},
    {S, "shipaddon"},
};

// The catalogue walked in the operations' order, in the listing's shape.
std::vector<Row> walk(const AddonGroup& group) {
    std::vector<Row> rows;
    for (std::size_t index = 0; index < group.options.size(); ++index) {
        const AddonOption& option = group.options[index];
        for (std::size_t file = 0; file < option.files.size(); ++file)
            rows.push_back({group.id, index, option.files[file].source, option.files[file].target});
    }
    return rows;
}

std::string shown(const Row& row) {
    return std::to_string(row.index) + " " + std::string(row.source) + " -> " +
           std::string(row.target);
}

} // namespace

TEST_CASE("every group holds the listed options and files, in order, letter for letter") {
    for (const GroupRow& expected : groupListing) {
        const AddonGroup& group = quelvara::addons::group(expected.id);
        CAPTURE(expected.packFolder);
        CHECK(group.packFolder == expected.packFolder);

        std::vector<std::string> want;
        for (const Row& row : listing)
            if (row.group == expected.id)
                want.push_back(shown(row));
        std::vector<std::string> got;
        for (const Row& row : walk(group))
            got.push_back(shown(row));
        CHECK(got == want);
    }
}
