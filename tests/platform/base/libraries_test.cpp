// exec libraries: names, versions, interfaces, seams and the windowing connection.
#include <gtest/gtest.h>

#include <string>

#include "platform/exec.h"
#include "platform/windowing_backend.h"
#include "support/base_fixture.h"

namespace
{

using PlatformBaseLibraries = basetest::BaseTest;

// Checks opening and closing of libraries by name, the interfaces obtained from them, and the
// display connection that the windowing libraries share. One table drives the tests that must hold
// for several names, with a flag telling which names depend on a windowing backend. FakeWindowing
// stands in for the display and counts connects and disconnects, so tests that open windowing
// names successfully create it first. Open counts live in the library itself, which is why the
// tests balance their opens with closes.
struct LibraryCase {
    const char *name;
    bool windowing;
};

constexpr LibraryCase kLibraries[] = {
    {"dos.library", false},     {"exec.library", false},    {"icon.library", false},
    {"utility.library", false}, {"locale.library", false},  {"intuition.library", true},
    {"graphics.library", true}, {"gadtools.library", true}, {"diskfont.library", true},
    {"asl.library", true},
};

TEST_F(PlatformBaseLibraries, SystemLibrariesOpenUpToVersion54WithTheirMainInterface)
{
    basetest::FakeWindowing fake;
    for (const LibraryCase &c : kLibraries) {
        SCOPED_TRACE(c.name);
        // The version asked for is a minimum: 55 is above 54 and is refused, while 50 is met and
        // the library still reports 54.
        EXPECT_EQ(OpenLibrary(c.name, 55), nullptr);
        Library *lib = OpenLibrary(c.name, 50);
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(std::string(lib->lib_Name), c.name);
        EXPECT_EQ(lib->lib_Version, 54);
        // A count of 1 also shows that the refused request for version 55 was not counted.
        EXPECT_EQ(lib->lib_OpenCnt, 1);
        Interface *iface = GetInterface(lib, "main", 1, nullptr);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->Data_LibBase, lib);
        EXPECT_EQ(GetInterface(lib, "other", 1, nullptr), nullptr);
        EXPECT_EQ(GetInterface(lib, "main", 2, nullptr), nullptr);
        DropInterface(iface);
        CloseLibrary(lib);
        // The library is read after its last close, so closing must leave the structure itself in
        // place.
        EXPECT_EQ(lib->lib_OpenCnt, 0);
    }
}

TEST_F(PlatformBaseLibraries, UnknownOrMissingNamesGiveNull)
{
    EXPECT_EQ(OpenLibrary("nonexistent.library", 0), nullptr);
    EXPECT_EQ(OpenLibrary("dos", 0), nullptr);
    EXPECT_EQ(OpenLibrary(nullptr, 0), nullptr);
    EXPECT_EQ(GetInterface(nullptr, "main", 1, nullptr), nullptr);
    CloseLibrary(nullptr);
    DropInterface(nullptr);
}

TEST_F(PlatformBaseLibraries, OpenCountFollowsEveryOpenerAndNeverGoesNegative)
{
    Library *first = OpenLibrary("icon.library", 0);
    Library *second = OpenLibrary("icon.library", 0);
    // Both openers get the same pointer and so share one count, which goes 2, 1, 0 and stays 0 on
    // the third close.
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->lib_OpenCnt, 2);
    CloseLibrary(first);
    CloseLibrary(second);
    CloseLibrary(second); // one close too many
    EXPECT_EQ(first->lib_OpenCnt, 0);
    EXPECT_EQ(GetInterface(first, "main", 1, nullptr), nullptr); // closed: no interface
}

TEST_F(PlatformBaseLibraries, SeamFailsOnlyTheNamedLibraryWhileSet)
{
    SeamFailLibrary("icon.library", true);
    EXPECT_EQ(OpenLibrary("icon.library", 0), nullptr);
    Library *dos = OpenLibrary("dos.library", 0);
    EXPECT_NE(dos, nullptr);
    CloseLibrary(dos);
    // The failure lasts until it is switched off by name; the open that follows shows that nothing
    // of it remains.
    SeamFailLibrary("icon.library", false);
    Library *icon = OpenLibrary("icon.library", 0);
    EXPECT_NE(icon, nullptr);
    CloseLibrary(icon);
}

TEST_F(PlatformBaseLibraries, WindowingNamesNeedABackend)
{
    // Without this precondition the nulls below would not show that the missing backend is the
    // cause.
    ASSERT_EQ(CurrentWindowingBackend(), nullptr);
    for (const LibraryCase &c : kLibraries) {
        if (c.windowing) {
            EXPECT_EQ(OpenLibrary(c.name, 0), nullptr) << c.name;
        }
    }
    EXPECT_FALSE(WindowingConnected());
}

TEST_F(PlatformBaseLibraries, FirstWindowingOpenConnectsAndLastCloseDisconnects)
{
    basetest::FakeWindowing fake;
    Library *intuition = OpenLibrary("intuition.library", 0);
    Library *gadtools = OpenLibrary("gadtools.library", 0);
    Library *again = OpenLibrary("intuition.library", 0);
    ASSERT_TRUE(intuition && gadtools && again);
    EXPECT_EQ(basetest::FakeWindowing::connects, 1);
    EXPECT_TRUE(WindowingConnected());
    CloseLibrary(intuition);
    CloseLibrary(gadtools);
    // Two of three opens are closed, yet intuition.library is still held through its second open.
    // The connection therefore follows the total of windowing opens, not the closing of a
    // particular library.
    EXPECT_EQ(basetest::FakeWindowing::disconnects, 0);
    EXPECT_TRUE(WindowingConnected());
    CloseLibrary(again);
    EXPECT_EQ(basetest::FakeWindowing::disconnects, 1);
    EXPECT_FALSE(WindowingConnected());
}

TEST_F(PlatformBaseLibraries, UnreachableDisplayRefusesEveryWindowingOpen)
{
    basetest::FakeWindowing fake;
    basetest::FakeWindowing::connectSucceeds = false;
    EXPECT_EQ(OpenLibrary("gadtools.library", 0), nullptr);
    EXPECT_EQ(OpenLibrary("graphics.library", 0), nullptr);
    // A failed connect is not remembered: two opens make two attempts. Neither succeeded, so there
    // is nothing to disconnect.
    EXPECT_EQ(basetest::FakeWindowing::connects, 2);
    EXPECT_EQ(basetest::FakeWindowing::disconnects, 0);
    EXPECT_FALSE(WindowingConnected());
    Library *dos = OpenLibrary("dos.library", 0); // the rest is unaffected
    EXPECT_NE(dos, nullptr);
    CloseLibrary(dos);
}

} // namespace
