// The words of both programs, written out here by hand apart from the words' own tables: every
// caption letter for letter, the failure message for every kind of trouble, names in messages
// that cannot turn a line around or hide what they hold, and what a screen reader is told. A
// word changed by mistake fails here, on Linux and, in the Windows build, under Wine.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/texts.h"

#include "support/troubles.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

using namespace quelvara;
using namespace quelvara::forms;
using addons::Cause;
using addons::GroupId;
using addons::Operation;
using addons::Trouble;
using testing::named;

namespace {

// Check boxes and labels are read out by their captions.
bool showsItsWords(const Control& c) {
    return c.kind == Kind::CheckBox || c.kind == Kind::Label;
}

struct GroupListing {
    GroupId id;
    std::string_view frame;
    std::vector<std::string_view> options;
};

const GroupListing captions[] = {
    {GroupId::SquadAddons,
     "-|[ QuELvarA Addons ]|-",
     {"Upper-Right Display", "Quelvara Flags", "Quelvara Healthbar", "Icons (Portal, bullets etc.)",
      "Prizes", "Repeller", "Rocket", "Most Points Crown"}},
    {GroupId::SquadBanners,
     "-|[ QuELvarA Banners ]|-",
     {"Official Banner", "Cadet Banner", "Turret Banner -I-", "Turrer Banner -II-"}},
    {GroupId::ThemedGraphics,
     "-|[ Star Wars GRAPHIX ]|-",
     {"Star Wars Ships", "Bullet trails", "Most Point Crown", "Prizes", "Energy Font",
      "Health Bar"}},
    {GroupId::ThemedSounds,
     "-|[ Star Wars SOUND ]|-",
     {"Bombs", "Guns", "Explosions", "Mines", "Portals", "Repels", "Warps", "Rockets", "Walls ",
      "Alarm", "EMP Bombs", "Thrust"}},
};

const std::string wholePack = "Get the whole pack from your squad. This program must lie in the "
                              "pack's directory, beside the folders queladdon, banner and "
                              "shipaddon.";
const std::string chooseAgain =
    "To choose another game directory, end the program and start it again.";

// A name as every message sets it apart.
std::string iso(const std::string& name) {
    return "\u2068" + name + "\u2069";
}

// The same within a sentence, the blanks beside it inside: on both sides, or before it only.
std::string around(const std::string& name) {
    return iso(" " + name + " ");
}
std::string before(const std::string& name) {
    return iso(" " + name);
}

struct Worded {
    const char* name;
    Operation operation;
    Trouble trouble;
    texts::Paragraph expected;
};

std::vector<Worded> worded() {
    const std::vector<std::string> one{"bomb1.wa2"};
    const std::vector<std::string> two{"bomb1.wa2", "bomb2.wa2"};
    const auto I = Operation::Install;
    const auto U = Operation::Uninstall;
    return {
        {"no game directory chosen",
         I,
         {.cause = Cause::MissingDirectory, .unchosen = true, .count = 2, .files = two},
         {"No game directory was chosen: the path field still read \"Your Subspace Path . .\". 2 "
          "files were not installed.",
          "End the program, start it again and choose the directory of Subspace, then press "
          "Install.",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"the game directory missing",
         I,
         named(Cause::MissingDirectory, "/home/p/nogame", two),
         {"The game directory was not found:" + around("/home/p/nogame") +
              "does not exist. 2 files were not installed.",
          chooseAgain,
          {"bomb1.wa2, bomb2.wa2"}}},
        {"a pack folder missing",
         I,
         named(Cause::MissingDirectory, "/p/shipaddon", one, true),
         {"The add-on pack is incomplete:" + around("/p/shipaddon") +
              "does not exist. 1 file was not installed.",
          wholePack,
          {"bomb1.wa2"}}},
        {"pack files missing",
         I,
         named(Cause::MissingFile, "/p/banner", two, true),
         {"The add-on pack is incomplete: files are missing from" + before("/p/banner") +
              ". 2 files were not installed.",
          wholePack,
          {"bomb1.wa2, bomb2.wa2"}}},
        {"a drive missing",
         U,
         named(Cause::MissingDrive, "Q:", two),
         {"The game directory is on the drive" + before("Q:") +
              ", which does not exist. 2 files were not uninstalled.",
          chooseAgain,
          {"bomb1.wa2, bomb2.wa2"}}},
        {"the Wine prefix missing",
         I,
         named(Cause::MissingWinePrefix, "/home/p/.wine", one),
         {"The game directory is on a drive of the Wine prefix" + before("/home/p/.wine") +
              ", which does not exist. 1 file was not installed.",
          "To use another Wine prefix, start the program with WINEPREFIX set to it. " + chooseAgain,
          {"bomb1.wa2"}}},
        {"read-only files",
         U,
         named(Cause::ReadOnlyFile, "/g", two),
         {"Files in" + around("/g") + "are read-only: 2 files were not uninstalled.",
          "Make them writable, then press UnInstall again.",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"a read-only directory",
         I,
         named(Cause::ReadOnlyDirectory, "/g", one),
         {"The directory" + around("/g") + "may not be changed: 1 file was not installed.",
          "Make it writable, then press Install again.",
          {"bomb1.wa2"}}},
        {"a full disk",
         I,
         named(Cause::NoSpace, "/g", one),
         {"The disk that holds" + around("/g") + "is full: 1 file was not installed.",
          "Make room on it, then press Install again.",
          {"bomb1.wa2"}}},
        {"folders at the files' names",
         I,
         named(Cause::FolderInTheWay, "/g", two),
         {"Folders in" + around("/g") +
              "stand where files of the same names belong: 2 files were not installed.",
          "Move those folders elsewhere or rename them, then press Install again.",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"a folder at one file's name",
         I,
         named(Cause::FolderInTheWay, "/g", one),
         {"A folder in" + around("/g") +
              "stands where a file of the same name belongs: 1 file was not installed.",
          "Move that folder elsewhere or rename it, then press Install again.",
          {"bomb1.wa2"}}},
        {"folders at the pack files' names",
         I,
         named(Cause::FolderInTheWay, "/p/shipaddon", two, true),
         {"The add-on pack is incomplete: in" + before("/p/shipaddon") +
              ", folders stand where its files belong. 2 files were not installed.",
          wholePack,
          {"bomb1.wa2, bomb2.wa2"}}},
        {"files in use",
         U,
         named(Cause::InUse, "C:\\Games", two),
         {"Files in" + around("C:\\Games") +
              "are in use by another program, the game perhaps: 2 files were not uninstalled.",
          "End the game and any other program that may have them open, then press UnInstall "
          "again.",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"a file in use",
         I,
         named(Cause::InUse, "C:\\Games", one),
         {"A file in" + around("C:\\Games") +
              "is in use by another program, the game perhaps: 1 file was not installed.",
          "End the game and any other program that may have it open, then press Install again.",
          {"bomb1.wa2"}}},
        {"a path too long",
         I,
         named(Cause::NameTooLong, "/g/deep", two),
         {"The path" + around("/g/deep") +
              "is too long for the system: 2 files were not installed.",
          "Choose a game directory with a shorter path: end the program and start it again.",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"the pack's path too long",
         I,
         named(Cause::NameTooLong, "/p/deep", one, true),
         {"The add-on pack's path" + around("/p/deep") +
              "is too long for the system: 1 file was not installed.",
          "Move the pack to a directory with a shorter path, and start the program from there.",
          {"bomb1.wa2"}}},
        {"one reason of the system, in a directory: said once, without its full stop",
         I,
         {.about = "/g", .code = 5, .systemWords = "Access is denied.", .count = 2, .files = two},
         {"In" + before("/g") + ", 2 files were not installed:" + before("Access is denied") + ".",
          "",
          {"bomb1.wa2, bomb2.wa2"}}},
        {"one reason of the system, nowhere named",
         U,
         {.code = 5, .systemWords = "Input/output error", .count = 1, .files = one},
         {"1 file was not uninstalled:" + before("Input/output error") + ".", "", {"bomb1.wa2"}}},
        {"the reasons alone, each in a line of its own, with its controls shown",
         I,
         {.count = 2,
          .files = {"/g/bomb1.wa2: odd", "/g/b\u202Emb2.wa2: odder"},
          .withReasons = true},
         {"2 files were not installed, for these reasons:",
          "",
          {"/g/bomb1.wa2: odd", "/g/b<U+202E>mb2.wa2: odder"}}},
        {"one reason alone",
         U,
         {.count = 1, .files = {"/g: Permission denied"}, .withReasons = true},
         {"1 file was not uninstalled, for this reason:", "", {"/g: Permission denied"}}},
    };
}

} // namespace

TEST_CASE("every caption reads as listed, letter for letter") {
    for (const GroupListing& g : captions) {
        CAPTURE(g.frame);
        CHECK(texts::wordsOf(g.id).frameCaption == g.frame);
        REQUIRE(texts::wordsOf(g.id).options.size() == g.options.size());
        for (std::size_t i = 0; i < g.options.size(); ++i)
            CHECK(texts::optionCaption(g.id, i) == g.options[i]);
    }
    CHECK(texts::installCaption == "Q[  Install  ]Q");
    CHECK(texts::uninstallCaption == "Q[  UnInstall  ]Q");
    CHECK(texts::pathPrompt == "Your Subspace Path . .");
    CHECK(texts::promptCaption == "Where is the directory of Subspace on your cumputer?");
}

TEST_CASE("the failure message says each kind of trouble, where, what to do and what it cost") {
    for (const Worded& w : worded())
        SUBCASE(w.name) {
            const texts::Message message =
                texts::failureMessage(addons::Report{w.operation, {w.trouble}});
            CHECK(message.title == (w.operation == Operation::Install ? "Install" : "UnInstall"));
            REQUIRE(message.paragraphs.size() == 1);
            CHECK(message.paragraphs[0].heading == w.expected.heading);
            CHECK(message.paragraphs[0].advice == w.expected.advice);
            CHECK(message.paragraphs[0].lines == w.expected.lines);
        }
}

TEST_CASE("the message as text: each heading, its advice, its lines indented, a blank line apart") {
    const texts::Message message{
        "Install", {{"First.", "Do this.", {"a.wa2, b.wa2"}}, {"Second.", "", {"one", "two"}}}};
    CHECK(texts::plainText(message) == "First.\nDo this.\n    a.wa2, b.wa2\n\nSecond.\n    one\n"
                                       "    two");
}

TEST_CASE("the failures of a press, from the path field's first text to the words") {
    const addons::Failures failures = {{addons::Failure::Action::Copy, "P\\shipaddon\\bomb1.wa2",
                                        "Your Subspace Path . .\\bomb1.wa2", "anything",
                                        Cause::Other, "", false}};
    const texts::Message message = texts::failureMessage(Operation::Install, failures);
    REQUIRE(message.paragraphs.size() == 1);
    CHECK(message.paragraphs[0].heading.starts_with("No game directory was chosen"));
}

// A name from outside reaches the message as it is, set apart, with nothing in it that could act
// on the text around it or hide what it holds.
TEST_CASE("a name in a message is set apart, and its controls are shown, not acted on") {
    struct Case {
        const char* name;
        std::string given;
        std::string shown;
    };
    const Case cases[] = {
        {"a plain path", "/home/p/Games/Sub-Space", "/home/p/Games/Sub-Space"},
        {"a right-to-left override", "Games/Sub\u202Egnp.exe", "Games/Sub<U+202E>gnp.exe"},
        {"every direction control", "a\u200Eb\u200Fc\u202Ad\u2066e\u2069f\u061Cg",
         "a<U+200E>b<U+200F>c<U+202A>d<U+2066>e<U+2069>f<U+061C>g"},
        {"a line break, a tab and an escape", "a\nb\tc\x1B[2Jd", "a<U+000A>b<U+0009>c<U+001B>[2Jd"},
        {"a C1 control and the line separator", "a\u0085b\u2028c", "a<U+0085>b<U+2028>c"},
        {"bytes that are not UTF-8", "g\xE9o\xC0\xAF\xED\xA0\x80",
         "g<0xE9>o<0xC0><0xAF><0xED><0xA0><0x80>"},
        {"bytes a name read from disk carries, as the bytes they stand for",
         "g\xED\xB3\xA9o\xED\xB2\x80\xED\xB3\xBF a\xED\xB1\x9C"
         "b",
         "g<0xE9>o<0x80><0xFF> a<0x5C>b"},
        {"letters of any script stay",
         "C:\\Jeux\\\u05E9\u05DC\u05D5\u05DD \u00C9t\u00E9 \U0001F680",
         "C:\\Jeux\\\u05E9\u05DC\u05D5\u05DD \u00C9t\u00E9 \U0001F680"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(texts::shownName(c.given) == iso(c.shown));
        }
}

TEST_CASE("a typed game directory that reverses text cannot turn the message around") {
    const std::string typed = "Games/Sub\u202Egnp.exe";
    const texts::Message message =
        texts::failureMessage({Operation::Install, {named(Cause::MissingDirectory, typed, {"x"})}});
    const std::string& heading = message.paragraphs.at(0).heading;
    CHECK(heading.find("\u202E") == std::string::npos);
    CHECK(heading == "The game directory was not found:" + around("Games/Sub<U+202E>gnp.exe") +
                         "does not exist. 1 file was not installed.");
    CHECK(texts::driveRefused("C: [\u202Eabc]", "C:\\: \u202Ex") ==
          "The drive" + around("C: [<U+202E>abc]") +
              "cannot be opened:" + before("C:\\: <U+202E>x"));
    CHECK(texts::directoryRefused("/g/\u202Ex: Permission denied") ==
          "The directory cannot be opened:" + before("/g/<U+202E>x: Permission denied"));
}

TEST_CASE("what a screen reader is told of the windows and of each control, word for word") {
    CHECK(texts::spoken(frmintro).name == "Quelvara add-ons: game directory");
    CHECK(texts::spoken(frmmain).name == "Quelvara add-ons");
    struct Said {
        const Form* form;
        std::string_view control;
        std::string_view name, description;
    };
    const Said said[] = {
        {&frmintro, "Picture1", "Background picture", ""},
        {&frmintro, "Drive1", "Drive", "The drive the directory list shows"},
        {&frmintro, "Dir1", "Directory",
         "Enter or a double-click opens the highlighted directory and makes it the game "
         "directory"},
        {&frmintro, "picnextoff", "Next", ""},
        {&frmintro, "picnexton", "Next",
         "Goes on to the add-ons, with the game directory in the path field"},
        {&frmintro, "Picture2", "Close", "Ends the program"},
        {&frmintro, "txtpath", "Game directory", ""},
        {&frmmain, "Picture1", "Background picture", ""},
        {&frmmain, "Picture2", "Close", "Ends the program"},
        {&frmmain, "Picture3", "Minimise", "Minimises the window"},
        {&frmmain, "Frame1", "QuELvarA add-ons", ""},
        {&frmmain, "Frame2", "QuELvarA banners", ""},
        {&frmmain, "Frame3", "Star Wars graphics", ""},
        {&frmmain, "Frame4", "Star Wars sounds", ""},
        {&frmmain, "cmdinstall", "Install", "Installs the ticked QuELvarA add-ons"},
        {&frmmain, "Command1", "UnInstall", "Uninstalls the ticked QuELvarA add-ons"},
        {&frmmain, "cmdinstallbanner", "Install", "Installs the ticked QuELvarA banners"},
        {&frmmain, "cmduninstallbanner", "UnInstall", "Uninstalls the ticked QuELvarA banners"},
        {&frmmain, "Command2", "Install", "Installs the ticked Star Wars graphics"},
        {&frmmain, "Command3", "UnInstall", "Uninstalls the ticked Star Wars graphics"},
        {&frmmain, "Command5", "Install", "Installs the ticked Star Wars sounds"},
        {&frmmain, "Command4", "UnInstall", "Uninstalls the ticked Star Wars sounds"},
        {&frmmain, "Picture4", "Preview of Official Banner", ""},
        {&frmmain, "Picture5", "Preview of Cadet Banner", ""},
        {&frmmain, "Picture6", "Preview of Turret Banner -I-", ""},
        {&frmmain, "Picture7", "Preview of Turrer Banner -II-", ""},
    };
    for (const Said& s : said) {
        CAPTURE(std::string(s.control));
        const texts::Spoken words = texts::spoken(*s.form, control(*s.form, s.control));
        CHECK(words.name == s.name);
        CHECK(words.description == s.description);
    }
    CHECK(texts::warning == "Warning");
    CHECK(texts::whatWentWrong == "What went wrong");
    CHECK(texts::ok == "OK");
    CHECK(texts::pressAction == "Press");
    CHECK(texts::checkAction == "Check");
    CHECK(texts::uncheckAction == "Uncheck");
    CHECK(texts::programName == "Quelvara");
    CHECK(texts::gameDirectory == "Game directory");
    CHECK(texts::messageTitle("Install") == "Install \u2014 Quelvara");
}

TEST_CASE("every control that shows no words of its own has a spoken name") {
    for (const Form* form : {&frmintro, &frmmain}) {
        CAPTURE(std::string(form->window.name));
        CHECK(!texts::spoken(*form).name.empty());
        for (const Control& c : form->controls) {
            CAPTURE(std::string(c.name));
            CAPTURE(c.index);
            const texts::Spoken words = texts::spoken(*form, c);
            CHECK(words.name.empty() == showsItsWords(c));
        }
    }
}

TEST_CASE("each push button says which group it acts on: its frame's") {
    std::set<std::string> descriptions;
    for (const Control& c : frmmain.controls) {
        if (c.kind != Kind::PushButton)
            continue;
        CAPTURE(std::string(c.name));
        const texts::Spoken words = texts::spoken(frmmain, c);
        const Control* frame = containerOf(frmmain, c);
        REQUIRE(frame != nullptr);
        const std::string group = texts::spoken(frmmain, *frame).name;
        REQUIRE(!group.empty());
        CHECK(words.description.ends_with(" " + group));
        CHECK(descriptions.insert(words.description).second);
    }
}

TEST_CASE("the path field is labelled by the prompt, and nothing else by anything") {
    for (const Form* form : {&frmintro, &frmmain})
        for (const Control& c : form->controls) {
            CAPTURE(std::string(c.name));
            const Control* label = texts::labelOf(*form, c);
            if (form == &frmintro && c.name == "txtpath") {
                REQUIRE(label != nullptr);
                CHECK(label->name == "Label1");
            } else {
                CHECK(label == nullptr);
            }
        }
}
