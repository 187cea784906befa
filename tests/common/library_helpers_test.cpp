// Library opening without a display: the windowing libraries cannot be had,
// the private ones can.
#include <gtest/gtest.h>

#include "common/library_helpers.h"
#include "platform/libraries.h"
#include "platform/test_seams.h"

namespace
{

class LibraryHelpers : public ::testing::Test
{
  protected:
    // Failures set through SeamFailLibrary must not reach the next test.
    void TearDown() override { SeamResetBase(); }
};

TEST_F(LibraryHelpers, WithoutADisplayTheSharedLibrariesStayEmpty)
{
    EXPECT_EQ(OpenIntuitionLib(), -1);
    // OpenLibs passes on the -1 of its first step, the windowing library.
    EXPECT_EQ(OpenLibs(), -1);
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(IIntuition, nullptr);
    EXPECT_EQ(openedIntuitionLib, 0);
    EXPECT_EQ(checkForLibs(), 0);
    // With the flag at 0 there is nothing to give back, so CloseLibs must cope with null pointers.
    CloseLibs();
    EXPECT_EQ(IntuitionBase, nullptr);
}

// Ties an open and close pair to the two globals it manages. Base and interface are references, so
// each check sees the value left by the latest call.
struct PrivateRef {
    const char *name;
    int32_t (*open)(void);
    void (*close)(void);
    Library *&base;
    Interface *&iface;
};

TEST_F(LibraryHelpers, PrivateLibrariesOpenOnceAndCloseAfresh)
{
    const PrivateRef refs[] = {
        {"icon.library", openIconLib, closeIconLib, utilitylib::IconBase, utilitylib::IIcon},
        {"utility.library", openUtilityLib, closeUtilityLib, utilitylib::UtilityBase, utilitylib::IUtility},
    };
    for (const PrivateRef &ref : refs) {
        SCOPED_TRACE(ref.name);
        ASSERT_EQ(ref.open(), 0);
        ASSERT_NE(ref.base, nullptr);
        ASSERT_NE(ref.iface, nullptr);
        // With N as the count after the first open, the second open leaves N, the close gives N -
        // 1 and the reopening N again. A reference kept by mistake would shift one of these.
        const int32_t opens = ref.base->lib_OpenCnt;
        EXPECT_EQ(ref.open(), 0);
        EXPECT_EQ(ref.base->lib_OpenCnt, opens);
        // The close sets ref.base to null, so the count afterwards has to be read through this
        // copy.
        Library *library = ref.base;
        ref.close();
        EXPECT_EQ(ref.base, nullptr);
        EXPECT_EQ(ref.iface, nullptr);
        EXPECT_EQ(library->lib_OpenCnt, opens - 1);
        EXPECT_EQ(ref.open(), 0);
        EXPECT_EQ(ref.base->lib_OpenCnt, opens);
        ref.close();
    }
}

TEST_F(LibraryHelpers, APrivateLibraryThatCannotBeHadGives122)
{
    const PrivateRef refs[] = {
        {"icon.library", openIconLib, closeIconLib, utilitylib::IconBase, utilitylib::IIcon},
        {"utility.library", openUtilityLib, closeUtilityLib, utilitylib::UtilityBase, utilitylib::IUtility},
        {"asl.library", openASLLib, closeASLLib, utilitylib::AslBase, utilitylib::IAsl},
    };
    for (const PrivateRef &ref : refs) {
        SCOPED_TRACE(ref.name);
        SeamFailLibrary(ref.name, true);
        // These helpers report failure as 122, unlike the negative steps of OpenLibs, and leave
        // both pointers null.
        EXPECT_EQ(ref.open(), 122);
        EXPECT_EQ(ref.base, nullptr);
        EXPECT_EQ(ref.iface, nullptr);
        ref.close(); // harmless when empty
    }
}

TEST_F(LibraryHelpers, PrivateIconReferenceLeavesTheProgramsAlone)
{
    ::IconBase = OpenLibrary("icon.library", 50);
    ::IIcon = GetInterface(::IconBase, "main", 1, nullptr);
    ASSERT_NE(::IIcon, nullptr);
    // The global IconBase and utilitylib::IconBase are two variables for the same library. The
    // private open therefore shows as one more in the count read through the global one, and its
    // close takes back just that one.
    const int32_t opens = ::IconBase->lib_OpenCnt;
    ASSERT_EQ(openIconLib(), 0);
    EXPECT_EQ(::IconBase->lib_OpenCnt, opens + 1);
    closeIconLib();
    EXPECT_NE(::IconBase, nullptr);
    EXPECT_NE(::IIcon, nullptr);
    EXPECT_EQ(::IconBase->lib_OpenCnt, opens);
    // This reference was opened by the test, so closeIconLib leaves it and the test has to close
    // it.
    closeALib(::IconBase, ::IIcon);
    ::IconBase = nullptr;
    ::IIcon = nullptr;
}

TEST_F(LibraryHelpers, CloseALibWithNothingDoesNothing)
{
    closeALib(nullptr, nullptr);
    Library *library = OpenLibrary("utility.library", 50);
    ASSERT_NE(library, nullptr);
    const int32_t opens = library->lib_OpenCnt;
    // A missing interface must not keep the library open: the count still falls by one.
    closeALib(library, nullptr);
    EXPECT_EQ(library->lib_OpenCnt, opens - 1);
}

} // namespace
