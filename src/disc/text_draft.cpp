/*
 * Turns the disc's text into a draft entry: artist and title are copied, differing performers are
 * put before their track titles, and the artist is replaced last.
 */
#include "disc/text_draft.h"

#include <algorithm>

TextDraft DraftFromDiscText(const DiscText &text)
{
    TextDraft draft;
    draft.artist = text.performer;
    draft.title = text.title;
    const auto differs = [&text](const std::string &performer) {
        return !performer.empty() && performer != text.performer;
    };
    const auto &performers = text.trackPerformers;
    const bool compilation = std::any_of(performers.begin() + 1, performers.end(), differs);
    for (size_t t = 1; t < kTrackTableSize; ++t) {
        const std::string &title = text.trackTitles[t];
        draft.trackTitles[t] =
            differs(performers[t]) && !title.empty() ? performers[t] + " / " + title : title;
    }
    // Performer A with tracks by A and B stays the artist; with tracks by B and C only,
    // kVariousArtists takes its place.
    if (compilation && (text.performer.empty() ||
                        std::none_of(performers.begin() + 1, performers.end(),
                                     [&text](const std::string &p) { return p == text.performer; })))
        draft.artist = kVariousArtists;
    return draft;
}
