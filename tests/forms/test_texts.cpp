// The words both programs give a screen reader: every control that shows no words of its own is
// named, each push button says which group it acts on, and the
// group it names is the one whose frame holds the button.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/texts.h"

#include <doctest/doctest.h>

#include <set>
#include <string>

using namespace quelvara::forms;

namespace {

// Check boxes and labels are read out by their captions.
bool showsItsWords(const Control& c) {
    return c.kind == Kind::CheckBox || c.kind == Kind::Label;
}

} // namespace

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
        const std::string group(texts::spokenGroup(frame->caption));
        REQUIRE(!group.empty());
        CHECK(words.description.ends_with(" " + group));
        CHECK(texts::spoken(frmmain, *frame).name == group);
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
