// Runs a test body the way the program runs its window: platform libraries
// open, the main window set up by start-up, the virtual drive holding a
// disc image written by the test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/intuition.h"
#include "platform/test_seams.h"

namespace uitest
{

// The three-track disc whose rows, totals and identifier the window must show.
inline constexpr const char *kThreeTrackToc = "1 3 49720 150 16612 32627";
inline constexpr const char *kThreeTrackID = "13029403";

// A TOC file in a directory of the test's own; the path lives until the process ends.
std::string WriteToc(const std::string &name, const std::string &line);

// Fake screen: 1024 x 768, borders of 4, a screen font of 15 (top offset 20).
const SeamScreenMetrics &FakeScreen(void);

// Opens the platform libraries, runs start-up's window set-up with the disc
// image as the drive, runs the body, then shuts down. Resets the window's
// module state and the seams first. Fails the test when set-up fails.
void WithMainWindow(const std::string &discImage, const std::function<void()> &body,
                    const SeamScreenMetrics &screen = FakeScreen());

// Requesters recorded since the last reset, easy ones only.
std::vector<SeamRequest> EasyRequests(void);
// Waits (bounded) until every help viewer started has ended and been reported.
void FinishHelpViewers(void);

// Ticks that Delay was asked for since WithMainWindow started.
const std::vector<uint32_t> &DelayedTicks(void);

// Text of row `row` as the list view shows it.
std::string ShownRow(Gadget *listView, int row);

} // namespace uitest

namespace uitest
{
// Names a parameterised case after its row's name.
struct CaseName {
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param> &row) const
    {
        return row.param.name;
    }
};
} // namespace uitest
