#include "forms/texts.h"

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/groups.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace quelvara::forms::texts {

namespace {

using addons::Cause;
using addons::GroupId;
using addons::Operation;

// ---- Names as a message shows them.

constexpr std::string_view isolate = "\u2068";  // FIRST STRONG ISOLATE
constexpr std::string_view isolated = "\u2069"; // POP DIRECTIONAL ISOLATE

// Code points that act on the text around them rather than show: the C0 and C1 controls,
// the direction marks, embeddings, overrides and isolates, and the line and paragraph
// separators.
constexpr bool acts(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029;
}

// The code point at `at`, and how many bytes it takes; nothing for a byte that starts no valid
// UTF-8 sequence (an overlong form, a surrogate, a stray continuation byte).
std::optional<std::pair<char32_t, std::size_t>> decoded(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return std::pair{char32_t(lead), std::size_t(1)};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > s.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return std::pair{c, length};
}

std::string hex(std::uint32_t value, int digits) {
    static constexpr char figures[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += figures[(value >> shift) & 0xF];
    return out;
}

// The name with every control shown, not acted on.
std::string escaped(std::string_view name) {
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        const auto c = decoded(name, at);
        if (!c) {
            out += "<0x" + hex(static_cast<unsigned char>(name[at]), 2) + ">";
            ++at;
            continue;
        }
        if (acts(c->first))
            out += "<U+" + hex(c->first, 4) + ">";
        else
            out += name.substr(at, c->second);
        at += c->second;
    }
    return out;
}

// A sentence with names set apart, the blanks beside each name moved inside its isolate, where
// they read the same: the Windows edit control under Wine draws no blank right before an
// isolate's start or right after its end.
std::string glued(std::string text) {
    const std::string opening = " " + std::string(isolate);
    const std::string closing = std::string(isolated) + " ";
    for (std::size_t at = 0; (at = text.find(opening, at)) != std::string::npos;)
        text.replace(at, opening.size(), std::string(isolate) + " ");
    for (std::size_t at = 0; (at = text.find(closing, at)) != std::string::npos;)
        text.replace(at, closing.size(), " " + std::string(isolated));
    return text;
}

// ---- The failure message.

std::string_view buttonOf(Operation operation) {
    return operation == Operation::Install ? "Install" : "UnInstall";
}

std::string count(std::size_t n, Operation operation) {
    const std::string done = operation == Operation::Install ? "installed" : "uninstalled";
    if (n == 1)
        return "1 file was not " + done;
    return std::to_string(n) + " files were not " + done;
}

// What the program needs beside it: every group's folder, each once, in the catalogue's order.
std::string packFolders() {
    std::vector<std::string_view> folders;
    for (const addons::AddonGroup& g : addons::catalogue)
        if (std::find(folders.begin(), folders.end(), g.packFolder) == folders.end())
            folders.push_back(g.packFolder);
    std::string out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0)
            out += i + 1 == folders.size() ? " and " : ", ";
        out += std::string(folders[i]);
    }
    return out;
}

// The system's words for a number, as the end of a sentence of ours.
std::string systemWords(std::string words) {
    while (!words.empty() && (words.back() == '.' || words.back() == ' ' || words.back() == '\n'))
        words.pop_back();
    return words.empty() ? std::string("the system gave no reason") : words;
}

Paragraph describe(const addons::Trouble& t, Operation operation) {
    const std::string again = ", then press " + std::string(buttonOf(operation)) + " again.";
    const std::string cost = count(t.count, operation);
    const bool one = t.count == 1;
    const std::string at = shownName(t.about);
    const std::string choose =
        "To choose another game directory, end the program and start it again.";
    const std::string wholePack = "Get the whole pack from your squad. This program must lie in "
                                  "the pack's directory, beside the folders " +
                                  packFolders() + ".";
    if (t.unchosen)
        return {"No game directory was chosen: the path field still read \"" +
                    std::string(pathPrompt) + "\". " + cost + ".",
                "End the program, start it again and choose the directory of Subspace, then "
                "press " +
                    std::string(buttonOf(operation)) + "."};
    switch (t.cause) {
    case Cause::MissingDirectory:
        if (t.inSource)
            return {"The add-on pack is incomplete: " + at + " does not exist. " + cost + ".",
                    wholePack};
        return {"The game directory was not found: " + at + " does not exist. " + cost + ".",
                choose};
    case Cause::MissingFile:
        return {"The add-on pack is incomplete: files are missing from " + at + ". " + cost + ".",
                wholePack};
    case Cause::MissingDrive:
        return {"The game directory is on the drive " + at + ", which does not exist. " + cost +
                    ".",
                choose};
    case Cause::MissingWinePrefix:
        return {"The game directory is on a drive of the Wine prefix " + at +
                    ", which does not exist. " + cost + ".",
                "To use another Wine prefix, start the program with WINEPREFIX set to it. " +
                    choose};
    case Cause::ReadOnlyFile:
        return {"Files in " + at + " are read-only: " + cost + ".", "Make them writable" + again};
    case Cause::ReadOnlyDirectory:
        return {"The directory " + at + " may not be changed: " + cost + ".",
                "Make it writable" + again};
    case Cause::NoSpace:
        return {"The disk that holds " + at + " is full: " + cost + ".", "Make room on it" + again};
    case Cause::FolderInTheWay:
        if (t.inSource)
            return {"The add-on pack is incomplete: in " + at +
                        (one ? ", a folder stands where one of its files belongs. "
                             : ", folders stand where its files belong. ") +
                        cost + ".",
                    wholePack};
        return {(one ? "A folder in " + at + " stands where a file of the same name belongs: "
                     : "Folders in " + at + " stand where files of the same names belong: ") +
                    cost + ".",
                std::string(one ? "Move that folder elsewhere or rename it"
                                : "Move those folders elsewhere or rename them") +
                    again};
    case Cause::InUse:
        return {(one ? "A file in " + at + " is in use by another program"
                     : "Files in " + at + " are in use by another program") +
                    ", the game perhaps: " + cost + ".",
                std::string("End the game and any other program that may have ") +
                    (one ? "it" : "them") + " open" + again};
    case Cause::NameTooLong:
        if (t.inSource)
            return {"The add-on pack's path " + at + " is too long for the system: " + cost + ".",
                    "Move the pack to a directory with a shorter path, and start the program "
                    "from there."};
        return {"The path " + at + " is too long for the system: " + cost + ".",
                "Choose a game directory with a shorter path: end the program and start it "
                "again."};
    case Cause::Other:
        break;
    }
    if (!t.withReasons) {
        const std::string words = shownName(systemWords(t.systemWords));
        return {(t.about.empty() ? cost : "In " + at + ", " + cost) + ": " + words + "."};
    }
    Paragraph reasons{cost + (one ? ", for this reason:" : ", for these reasons:")};
    // Each reason a line, and so a paragraph, of its own: nothing in it can act beyond its end.
    for (const std::string& reason : t.files)
        reasons.lines.push_back(escaped(reason));
    return reasons;
}

// ---- What is spoken of the windows and controls.

// Controls whose words do not follow from the layout, by window and control.
struct Fixed {
    const Form* form;
    std::string_view control;
    std::string_view name;
    std::string_view description;
};

constexpr Fixed fixed[] = {
    {&frmintro, "Picture1", "Background picture", ""},
    {&frmintro, "Drive1", "Drive", "The drive the directory list shows"},
    {&frmintro, "Dir1", "Directory",
     "Enter or a double-click opens the highlighted directory and makes it the game directory"},
    {&frmintro, "picnextoff", "Next", ""},
    {&frmintro, "picnexton", "Next",
     "Goes on to the add-ons, with the game directory in the path field"},
    {&frmintro, "Picture2", "Close", "Ends the program"},
    {&frmintro, "txtpath", "Game directory", ""},
    {&frmmain, "Picture1", "Background picture", ""},
    {&frmmain, "Picture2", "Close", "Ends the program"},
    {&frmmain, "Picture3", "Minimise", "Minimises the window"},
};

// Labels and the controls they name on the screen, by window.
struct Labelled {
    const Form* form;
    std::string_view control;
    std::string_view label;
};

constexpr Labelled labels[] = {{&frmintro, "txtpath", "Label1"}};

// The banner previews stand beside the banner options' boxes, in option order.
constexpr std::string_view previews[] = {"Picture4", "Picture5", "Picture6", "Picture7"};

// The group whose frame, or one of whose buttons, the control is.
const GroupControls* groupOf(const Control& control) {
    for (const GroupControls& g : groupControls)
        if (control.name == g.frame || control.name == g.installButton ||
            control.name == g.uninstallButton)
            return &g;
    return nullptr;
}

} // namespace

std::string shownName(std::string_view name) {
    return std::string(isolate) + escaped(name) + std::string(isolated);
}

std::string messageTitle(std::string_view subject) {
    return std::string(subject) + std::string(titleSeparator) + std::string(programName);
}

std::string driveRefused(std::string_view drive, std::string_view reason) {
    return glued("The drive " + shownName(drive) + " cannot be opened: " + shownName(reason));
}

std::string directoryRefused(std::string_view reason) {
    return glued("The directory cannot be opened: " + shownName(reason));
}

Message failureMessage(const addons::Report& report) {
    Message out{std::string(buttonOf(report.operation)), {}};
    for (const addons::Trouble& trouble : report.troubles) {
        Paragraph paragraph = describe(trouble, report.operation);
        paragraph.heading = glued(std::move(paragraph.heading));
        if (!trouble.withReasons && !trouble.files.empty()) {
            std::string names;
            for (const std::string& file : trouble.files)
                names += (names.empty() ? "" : ", ") + file;
            paragraph.lines.push_back(std::move(names));
        }
        out.paragraphs.push_back(std::move(paragraph));
    }
    return out;
}

Message failureMessage(Operation operation, const addons::Failures& failures) {
    return failureMessage(addons::report(operation, failures, pathPrompt));
}

std::string plainText(const Message& message) {
    std::string text;
    for (const Paragraph& p : message.paragraphs) {
        if (!text.empty())
            text += "\n\n";
        text += p.heading;
        if (!p.advice.empty())
            text += '\n' + p.advice;
        for (const std::string& line : p.lines)
            text += '\n' + std::string(indent) + line;
    }
    return text;
}

const Control* labelOf(const Form& form, const Control& control) {
    for (const Labelled& l : labels)
        if (l.form == &form && l.control == control.name && control.index == -1)
            return &forms::control(form, l.label);
    return nullptr;
}

Spoken spoken(const Form& form) {
    if (&form == &frmintro)
        return {"Quelvara add-ons: game directory"};
    return {"Quelvara add-ons"};
}

Spoken spoken(const Form& form, const Control& control) {
    for (const Fixed& f : fixed)
        if (f.form == &form && f.control == control.name)
            return {std::string(f.name), std::string(f.description)};
    if (&form != &frmmain)
        return {};
    const auto preview = std::find(std::begin(previews), std::end(previews), control.name);
    if (preview != std::end(previews)) {
        const auto option = static_cast<std::size_t>(preview - std::begin(previews));
        return {"Preview of " + std::string(optionCaption(GroupId::SquadBanners, option))};
    }
    const GroupControls* group = groupOf(control);
    if (group == nullptr)
        return {};
    const std::string words(wordsOf(group->group).spoken);
    if (control.name == group->installButton)
        return {"Install", "Installs the ticked " + words};
    if (control.name == group->uninstallButton)
        return {"UnInstall", "Uninstalls the ticked " + words};
    return {words};
}

} // namespace quelvara::forms::texts
