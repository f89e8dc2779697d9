// The catalogue against a listing written out by hand, row by row, apart from the catalogue's
// own tables: a slip made in both a source and its target, or a file moved to another option,
// shows up here although every operation test (which takes its expectations from the catalogue)
// would pass. Uninstall removes each mapping's target, the three Mines sounds included.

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
    std::string_view caption; // on the option's first row only
    std::string_view source;
    std::string_view target;
};

constexpr GroupId A = GroupId::SquadAddons;
constexpr GroupId B = GroupId::SquadBanners;
constexpr GroupId G = GroupId::ThemedGraphics;
constexpr GroupId S = GroupId::ThemedSounds;

constexpr Row listing[] = {
    {A, 0, "Upper-Right Display", "\\queladdon\\Disp.bm2", "\\disp.bm2"},
    {A, 1, "Quelvara Flags", "\\queladdon\\flag.bm2", "\\flag.bm2"},
    {A, 2, "Quelvara Healthbar", "\\queladdon\\hlthbar.bm2", "\\hlthbar.bm2"},
    {A, 3, "Icons (Portal, bullets etc.)", "\\queladdon\\icons.bm2", "\\icons.bm2"},
    {A, 4, "Prizes", "\\queladdon\\prizes.bm2", "\\prizes.bm2"},
    {A, 5, "Repeller", "\\queladdon\\repel.bm2", "\\repel.bm2"},
    {A, 6, "Rocket", "\\queladdon\\rocket.bm2", "\\rocket.bm2"},
    {A, 7, "Most Points Crown", "\\queladdon\\ssshield.bm2", "\\ssshield.bm2"},

    {B, 0, "Official Banner", "\\banner\\quel_q.bmp", "\\quel_q.bmp"},
    {B, 1, "Cadet Banner", "\\banner\\Q_Cadet.bmp", "\\Q_Cadet.bmp"},
    {B, 2, "Turret Banner -I-", "\\banner\\Large-Q-lower.bmp", "\\Large-Q-lower.bmp"},
    {B, 3, "Turrer Banner -II-", "\\banner\\Large-Q-top.bmp", "\\Large-Q-top.bmp"},

    {G, 0, "Star Wars Ships", "\\shipaddon\\JVROLL.bm2", "\\JVROLL.bm2"},
    {G, 0, "", "\\shipaddon\\LVROLL.bm2", "\\LVROLL.bm2"},
    {G, 0, "", "\\shipaddon\\NWROLL.bm2", "\\NWROLL.bm2"},
    {G, 0, "", "\\shipaddon\\SHROLL.bm2", "\\SHROLL.bm2"},
    {G, 0, "", "\\shipaddon\\SPROLL.bm2", "\\SPROLL.bm2"},
    {G, 0, "", "\\shipaddon\\TEROLL.bm2", "\\TEROLL.bm2"},
    {G, 0, "", "\\shipaddon\\WBROLL.bm2", "\\WBROLL.bm2"},
    {G, 0, "", "\\shipaddon\\WEROLL.bm2", "\\WEROLL.bm2"},
    {G, 0, "", "\\shipaddon\\ships.bm2", "\\ships.bm2"},
    {G, 1, "Bullet trails", "\\shipaddon\\Trail.bm2", "\\Trail.bm2"},
    {G, 2, "Most Point Crown", "\\shipaddon\\Ssshield.bm2", "\\Ssshield.bm2"},
    {G, 3, "Prizes", "\\shipaddon\\Prizes.bm2", "\\Prizes.bm2"},
    {G, 4, "Energy Font", "\\shipaddon\\Engyfont.bm2", "\\Engyfont.bm2"},
    {G, 5, "Health Bar", "\\shipaddon\\Hlthbar.bm2", "\\Hlthbar.bm2"},

    {S, 0, "Bombs", "\\shipaddon\\bomb1.wa2", "\\bomb1.wa2"},
    {S, 0, "", "\\shipaddon\\bomb2.wa2", "\\bomb2.wa2"},
    {S, 0, "", "\\shipaddon\\bomb3.wa2", "\\bomb3.wa2"},
    {S, 0, "", "\\shipaddon\\bomb4.wa2", "\\bomb4.wa2"},
    {S, 1, "Guns", "\\shipaddon\\gun1.wa2", "\\gun1.wa2"},
    {S, 1, "", "\\shipaddon\\gun2.wa2", "\\gun2.wa2"},
    {S, 1, "", "\\shipaddon\\gun3.wa2", "\\gun3.wa2"},
    {S, 1, "", "\\shipaddon\\gun4.wa2", "\\gun4.wa2"},
    {S, 2, "Explosions", "\\shipaddon\\Explode0.wa2", "\\Explode0.wa2"},
    {S, 2, "", "\\shipaddon\\Explode1.wa2", "\\Explode1.wa2"},
    {S, 2, "", "\\shipaddon\\Explode2.wa2", "\\Explode2.wa2"},
    {S, 3, "Mines", "\\shipaddon\\mine1.wa2", "\\mine1.wa2"},
    {S, 3, "", "\\shipaddon\\mine2.wa2", "\\mine2.wa2"},
    {S, 3, "", "\\shipaddon\\mine3.wa2", "\\mine3.wa2"},
    {S, 4, "Portals", "\\shipaddon\\portal.wa2", "\\portal.wa2"},
    {S, 5, "Repels", "\\shipaddon\\repel.wa2", "\\repel.wa2"},
    {S, 6, "Warps", "\\shipaddon\\warp.wa2", "\\warp.wa2"},
    {S, 7, "Rockets", "\\shipaddon\\rocket1.wa2", "\\rocket1.wa2"},
    {S, 7, "", "\\shipaddon\\rocket2.wa2", "\\rocket2.wa2"},
    {S, 8, "Walls ", "\\shipaddon\\wall.wa2", "\\wall.wa2"},
    {S, 9, "Alarm", "\\shipaddon\\Alarm.wa2", "\\Alarm.wa2"},
    {S, 10, "EMP Bombs", "\\shipaddon\\ebomb1.wa2", "\\ebomb1.wa2"},
    {S, 10, "", "\\shipaddon\\ebomb2.wa2", "\\ebomb2.wa2"},
    {S, 10, "", "\\shipaddon\\ebomb3.wa2", "\\ebomb3.wa2"},
    {S, 10, "", "\\shipaddon\\ebombex.wa2", "\\ebombex.wa2"},
    {S, 11, "Thrust", "\\shipaddon\\Thrust.wa2", "\\Thrust.wa2"},
};

struct GroupRow {
    GroupId id;
    std::string_view frameCaption, packFolder;
};

constexpr GroupRow groupListing[] = {
    {A, "-|[ QuELvarA Addons ]|-", "queladdon"},
    {B, "-|[ QuELvarA Banners ]|-", "banner"},
    {G, "-|[ Star Wars GRAPHIX ]|-", "shipaddon"},
    {S, "-|[ Star Wars SOUND ]|-", "shipaddon"},
};

// The catalogue walked in the operations' order, in the listing's shape.
std::vector<Row> walk(const AddonGroup& group) {
    std::vector<Row> rows;
    for (std::size_t index = 0; index < group.options.size(); ++index) {
        const AddonOption& option = group.options[index];
        for (std::size_t file = 0; file < option.files.size(); ++file)
            rows.push_back({group.id, index, file == 0 ? option.caption : std::string_view{},
                            option.files[file].source, option.files[file].target});
    }
    return rows;
}

std::string shown(const Row& row) {
    return std::to_string(row.index) + " \"" + std::string(row.caption) + "\" " +
           std::string(row.source) + " -> " + std::string(row.target);
}

} // namespace

TEST_CASE("every group holds the listed options and files, in order, letter for letter") {
    for (const GroupRow& expected : groupListing) {
        const AddonGroup& group = quelvara::addons::group(expected.id);
        CAPTURE(expected.frameCaption);
        CHECK(group.frameCaption == expected.frameCaption);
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

TEST_CASE("the buttons read as listed, with two blanks each side of the word") {
    CHECK(installCaption == "Q[  Install  ]Q");
    CHECK(uninstallCaption == "Q[  UnInstall  ]Q");
}
