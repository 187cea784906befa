// The draft of an entry from the disc's text: compilations' track artists
// as "performer / title", "Various" as their artist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc/text_draft.h"

namespace
{

// A row pairs the performers found on a disc with the artist and titles its draft must carry.
struct DraftCase {
    const char *name;
    std::string discPerformer;
    std::vector<std::string> trackPerformers; // tracks 1...
    std::string artist;                       // the draft's
    std::vector<std::string> titles;          // the draft's, tracks 1...
};

class Draft : public testing::TestWithParam<DraftCase>
{
};

TEST_P(Draft, FollowsTheDatabaseConvention)
{
    const DraftCase &c = GetParam();
    DiscText text;
    text.present = true;
    text.title = "Hits";
    text.performer = c.discPerformer;
    // The row's vectors count from 0 and the tracks of the text from 1, so performer 0 goes to
    // track 1 with the title Song 1. An empty performer is stored as an empty string, not left
    // out.
    for (size_t t = 0; t < c.trackPerformers.size(); ++t) {
        text.trackPerformers[t + 1] = c.trackPerformers[t];
        text.trackTitles[t + 1] = "Song " + std::to_string(t + 1);
    }
    const TextDraft draft = DraftFromDiscText(text);
    EXPECT_EQ(draft.artist, c.artist);
    EXPECT_EQ(draft.title, "Hits");
    for (size_t t = 0; t < c.titles.size(); ++t)
        EXPECT_EQ(draft.trackTitles[t + 1], c.titles[t]) << "track " << t + 1;
}

// A performer equal to the disc's, or an empty one, leaves the bare title. The artist becomes
// Various where the tracks name performers and none of them is the disc's, as with Anna and Ben
// under Bravo. In OneGuest track 1 still names Band, so Band stays the artist and just track 2
// becomes Guest / Song 2.
INSTANTIATE_TEST_SUITE_P(
    Text, Draft,
    testing::Values(
        DraftCase{"OneArtist", "Band", {"Band", "Band"}, "Band", {"Song 1", "Song 2"}},
        DraftCase{"NoTrackPerformers", "Band", {"", ""}, "Band", {"Song 1", "Song 2"}},
        DraftCase{"NoPerformerAtAll", "", {"", ""}, "", {"Song 1", "Song 2"}},
        DraftCase{"Compilation", "Bravo", {"Anna", "Ben"}, "Various", {"Anna / Song 1", "Ben / Song 2"}},
        DraftCase{"CompilationWithoutDiscPerformer",
                  "",
                  {"Anna", "Ben"},
                  "Various",
                  {"Anna / Song 1", "Ben / Song 2"}},
        DraftCase{"OneGuest", "Band", {"Band", "Guest", ""}, "Band", {"Song 1", "Guest / Song 2", "Song 3"}}),
    [](const testing::TestParamInfo<DraftCase> &row) { return row.param.name; });

} // namespace
