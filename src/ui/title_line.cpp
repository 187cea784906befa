// The title bar line.
#include "ui/title_line.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "platform/intuition.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/sitting_discs.h"

namespace
{

// Picks one text for the title bar among several claimants. The note and the running activities
// each fill a slot stamped from a shared counter, and a redraw takes the live slot with the
// highest stamp, or the resting title when none is live. Showing or ending a text redraws at once;
// ForgetTitleLine only clears the slots.
struct TitleSource {
    bool live = false;
    uint64_t since = 0; // when it began, to tell the newer of two
    std::array<char, kTitleLineSize> text{};
};

// The note and one slot per activity; the window shows the title from the
// pointer, so the texts live here.
TitleSource note;
// Indexed by the value of TitleActivity: a new activity needs a larger array here and its slot in
// the list that RefreshTitleLine walks.
std::array<TitleSource, 3> running;
uint64_t clock = 0;
char shown[kTitleLineSize];

TitleSource &Slot(TitleActivity activity)
{
    return running[static_cast<size_t>(activity)];
}

void Begin(TitleSource &source, const char *text, bool keepPlace)
{
    // A later step keeps its stamp: with a lookup at 1 and a note at 2, a new lookup text leaves
    // the note showing.
    if (!(keepPlace && source.live))
        source.since = ++clock;
    source.live = true;
    Utf8Format(source.text.data(), source.text.size(), "%s", text != nullptr ? text : "");
}

} // namespace

void RefreshTitleLine(void)
{
    const TitleSource *newest = nullptr;
    for (const TitleSource *source : {&note, &running[0], &running[1], &running[2]})
        if (source->live && (newest == nullptr || source->since > newest->since))
            newest = source;
    const char *text = newest != nullptr ? newest->text.data() : RestingWindowTitle();
    const size_t discs = SittingDiscs().size();
    if (DiscAfterDiscOn() && discs > 0)
        Utf8Format(shown, sizeof shown, CMsg(MSG_SITTING_COUNT), text, static_cast<int>(discs));
    else
        Utf8Format(shown, sizeof shown, "%s", text);
    // The -1 leaves the screen's title as it is.
    if (DDBWnd != nullptr)
        SetWindowTitles(DDBWnd, shown, reinterpret_cast<const char *>(-1));
}

void ShowTitleLine(const char *text)
{
    if (DDBWnd == nullptr)
        return;
    Begin(note, text, false);
    RefreshTitleLine();
}

void EndTitleNote(void)
{
    if (!note.live)
        return;
    note.live = false;
    RefreshTitleLine();
}

void ShowRunningTitle(TitleActivity activity, const char *text)
{
    Begin(Slot(activity), text, true);
    RefreshTitleLine();
}

void EndRunningTitle(TitleActivity activity)
{
    TitleSource &slot = Slot(activity);
    if (!slot.live)
        return;
    slot.live = false;
    RefreshTitleLine();
}

void ForgetTitleLine(void)
{
    note.live = false;
    for (TitleSource &slot : running)
        slot.live = false;
}
