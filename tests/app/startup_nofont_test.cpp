// Runs with a font configuration that holds no fonts: the gadget font
// cannot be had. The toolkit reads it when the program opens the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/startup.h"
#include "platform/test_seams.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

TEST(StartupWithoutFont, TheExitCodeIs320AndNoWindowOpens)
{
    setenv("FONTCONFIG_FILE", TW_EMPTY_FONTS_CONF, 1);
    setenv("LANGUAGE", "en", 1);
    SeamSetResponderStrict(true);
    std::string name = "trackwright";
    std::vector<char *> argv = {name.data(), nullptr};

    EXPECT_EQ(PlatformRun(1, argv.data(), trackwright::main), 320);
    EXPECT_TRUE(SeamRequests().empty());
    EXPECT_EQ(DDBWnd, nullptr);
    EXPECT_EQ(DDBScr, nullptr);
}
