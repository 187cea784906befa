// The settings icon's lookup order: beside the program, then the user's
// configuration directory, then each system one; the first found wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/settings_icon.h"
#include "platform/test_seams.h"
#include "support/env_guard.h"
#include "support/scratch_dir.h"

namespace
{

std::string deviceRead;
int32_t remember(char **toolTypes)
{
    deviceRead = "(none)";
    if (toolTypes != nullptr)
        if (const char *value = FindToolType(toolTypes, "DEVICENAME"))
            deviceRead = value;
    return 5;
}

class SettingsIcon : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SeamSetProgramDir(scratch.file("program").c_str());
        std::filesystem::create_directories(scratch.file("program"));
        env.set("HOME", scratch.file("home").c_str());
        env.set("XDG_CONFIG_HOME", scratch.file("user").c_str());
        env.set("XDG_CONFIG_DIRS", (scratch.file("site") + ":" + scratch.file("vendor")).c_str());
    }
    void TearDown() override { SeamResetBase(); }

    // An icon whose DEVICENAME names where it lies.
    std::string place(const std::string &relative)
    {
        return scratch.write(relative, "(a note)\nDEVICENAME=" + relative + "\n");
    }
    std::string canonical(const std::string &path) { return std::filesystem::canonical(path).string(); }

    // Runs the lookup as the window's start does; the path it reports.
    std::string lookUp(const char *startName = "trackwright")
    {
        deviceRead.clear();
        char path[1024] = "stale";
        DiskObject *icon = nullptr;
        EXPECT_EQ(FindSettingsIcon(remember, &icon, startName, "trackwright", path, sizeof path), 5);
        EXPECT_EQ(icon != nullptr, deviceRead != "(none)");
        FreeDiskObject(icon);
        return path;
    }

    testsupport::ScratchDir scratch{"tw-settings-icon"};
    testsupport::EnvGuard env;
};

TEST_F(SettingsIcon, TheFirstPlaceThatHoldsAnIconWins)
{
    const std::string vendor = place("vendor/trackwright/trackwright.info");
    EXPECT_EQ(lookUp(), vendor);
    EXPECT_EQ(deviceRead, "vendor/trackwright/trackwright.info");

    const std::string site = place("site/trackwright/trackwright.info");
    EXPECT_EQ(lookUp(), site);
    EXPECT_EQ(deviceRead, "site/trackwright/trackwright.info");

    const std::string user = place("user/trackwright/trackwright.info");
    EXPECT_EQ(lookUp(), user);
    EXPECT_EQ(deviceRead, "user/trackwright/trackwright.info");

    place("program/trackwright.info");
    EXPECT_EQ(lookUp("/usr/bin/trackwright"), canonical(scratch.file("program")) + "/trackwright.info");
    EXPECT_EQ(deviceRead, "program/trackwright.info");
}

TEST_F(SettingsIcon, BesideTheProgramTheStartNameCountsInTheDirectoriesTheProgramsName)
{
    place("program/tw.info");
    const std::string user = place("user/trackwright/trackwright.info");
    // Started as "tw": its own icon beside it.
    EXPECT_EQ(lookUp("bin/tw"), canonical(scratch.file("program")) + "/tw.info");
    // Started under another name: no "other.info" there, so the user's.
    EXPECT_EQ(lookUp("other"), user);
    EXPECT_EQ(deviceRead, "user/trackwright/trackwright.info");
}

TEST_F(SettingsIcon, WithoutXdgConfigHomeTheUsersIconIsInDotConfig)
{
    env.set("XDG_CONFIG_HOME", nullptr);
    const std::string home = place("home/.config/trackwright/trackwright.info");
    place("site/trackwright/trackwright.info");
    EXPECT_EQ(lookUp(), home);
}

TEST_F(SettingsIcon, NoIconAnywhereGivesTheReceiverNothingAndAnEmptyPath)
{
    // A directory named like the icon is none, nor is a program directory
    // that cannot be had.
    std::filesystem::create_directories(scratch.file("user/trackwright/trackwright.info"));
    SeamSetProgramDir("/nonexistent/program/dir");
    EXPECT_EQ(lookUp(), "");
    EXPECT_EQ(deviceRead, "(none)");
}

TEST_F(SettingsIcon, WithoutAProgramDirectoryTheConfigurationDirectoriesStillCount)
{
    SeamSetProgramDir("/nonexistent/program/dir");
    const std::string site = place("site/trackwright/trackwright.info");
    EXPECT_EQ(lookUp(), site);
}

TEST_F(SettingsIcon, APathTooLongForTheBufferIsReportedEmptyButTheIconIsRead)
{
    place("user/trackwright/trackwright.info");
    char path[8] = "stale";
    DiskObject *icon = nullptr;
    EXPECT_EQ(FindSettingsIcon(remember, &icon, "trackwright", "trackwright", path, sizeof path), 5);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(deviceRead, "user/trackwright/trackwright.info");
    FreeDiskObject(icon);

    // A null holder: the icon is released at once, the receiver still saw it.
    EXPECT_EQ(FindSettingsIcon(remember, nullptr, "trackwright", "trackwright", nullptr, 0), 5);
    EXPECT_EQ(deviceRead, "user/trackwright/trackwright.info");
}

} // namespace
