// Runs with a font configuration that holds no fonts (set by the test's
// environment): the gadget font cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "platform/startup.h"
#include "platform/test_seams.h"
#include "ui/main_window.h"

TEST(StartupWithoutFont, TheExitCodeIs320AndNoWindowOpens)
{
    ASSERT_NE(getenv("FONTCONFIG_FILE"), nullptr);
    SeamSetResponderStrict(true);
    std::string name = "trackwright";
    std::vector<char *> argv = {name.data(), nullptr};

    EXPECT_EQ(PlatformRun(1, argv.data(), trackwright::main), 320);
    EXPECT_TRUE(SeamRequests().empty());
    EXPECT_EQ(DDBWnd, nullptr);
    EXPECT_EQ(DDBScr, nullptr);
}
