// Every picture of both windows finds its image in the program file, and the image has the size
// the layout gives the picture, so that the window shows it whole and nothing beside it.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "win32/resources.h"

#include <doctest/doctest.h>

#include <objbase.h>

#include <string>

using namespace quelvara;

TEST_CASE("each picture's image is compiled in at the picture's own size") {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const forms::Form* form : {&forms::frmintro, &forms::frmmain})
        for (const forms::Control& c : form->controls) {
            if (c.kind != forms::Kind::Picture)
                continue;
            CAPTURE(std::string(c.name));
            CAPTURE(std::string(c.image));
            const win32::Image image = win32::loadImage(c.image);
            REQUIRE(image);
            const forms::PixelRect place = forms::pixels(c.place);
            const int edge = 2 * forms::borderPixels(c.border);
            CHECK(image.width() + edge == place.width);
            CHECK(image.height() + edge == place.height);
        }
    CoUninitialize();
}

TEST_CASE("a name that no image has gives no image") {
    CHECK_FALSE(win32::loadImage("no-such-image.jpg"));
}
