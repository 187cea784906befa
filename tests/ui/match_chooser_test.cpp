// The list of matches to pick from: a list longer than anyone reads is cut,
// with a last line that says how many were left out, and the row picked is
// the row loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/intuition.h"
#include "platform/test_seams.h"
#include "support/main_window_run.h"
#include "ui/main_window.h"
#include "ui/match_chooser.h"

// Qt last: its keyword macros would clash with the platform headers.
#include <QTimer>

namespace
{

std::vector<std::string> Rows(size_t count)
{
    std::vector<std::string> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
        rows.push_back("rock " + std::to_string(i));
    return rows;
}

// Once the list is open: Down `downs` times, then Return.
void PressDownThenReturn(int downs)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, downs] {
        Window *active = IntuitionActiveWindow();
        if (active == nullptr || active == DDBWnd)
            return;
        for (int k = 0; k < downs; ++k)
            SeamPostEvent(active, IDCMP_RAWKEY, RAWKEY_CURSORDOWN, 0, nullptr);
        SeamPostEvent(active, IDCMP_RAWKEY, 0x44, 0, nullptr); // Return
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

TEST(MatchChooser, TheRowPickedIsTheRowReturnedUpToTheCut)
{
    struct Case {
        size_t rows;
        int downs;
        int32_t picked;
    };
    const Case cases[] = {
        {3, 1, 1},
        {3, 5, 2}, // Down stops at the last row
        {1500, 700, 700},
        {100000, 1200, kMatchListLongest - 1}, // the line of rows left out is no match
        {static_cast<size_t>(kMatchListLongest), 1000, kMatchListLongest - 1},
    };
    uitest::WithMainWindow(uitest::WriteToc("three.toc", uitest::kThreeTrackToc), [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.downs) + " downs");
            PressDownThenReturn(c.downs);
            EXPECT_EQ(ChooseMatch(Rows(c.rows)), c.picked);
        }
    });
}

TEST(MatchChooser, TheLastLineSaysHowManyWereLeftOut)
{
    EXPECT_EQ(MatchListLeftOutLine(99000), "... and 99000 more, left out of this list");
    EXPECT_EQ(MatchListLeftOutLine(1), "... and 1 more, left out of this list");
}

} // namespace
