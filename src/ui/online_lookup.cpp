// The lookup's steps in the window: query; for one match its entry is read
// at once and offered with a question, several are offered as a list and
// the picked one is read and loaded. The window title says while a step
// runs. A result that arrives while the user types waits until the field is
// left, so that no typed key ever answers a question.
#include "ui/online_lookup.h"

#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "dbfile/entry_reader.h"
#include "dbfile/genres.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_info.h"
#include "lookup/cddb_lookup.h"
#include "ui/entry_loading.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/match_chooser.h"
#include "ui/title_line.h"

namespace
{

enum class Phase { Idle, Query, ReadOne, ReadPicked, Ready };

// Module state: the lookup under way for the disc read last.
struct LookupState {
    Phase phase = Phase::Idle;
    Phase finished = Phase::Idle; // the step whose result waits in result
    CddbSettings settings;
    CddbMatch match; // the match being read
    CddbResult result;
    uint32_t discid = 0;
};
LookupState lookup;

void ShowRunning(void)
{
    char text[512];
    const std::string server = CddbServerName(lookup.settings.server);
    std::snprintf(text, sizeof text, CMsg(MSG_LOOKUP_RUNNING), server.c_str());
    ShowRunningTitle(TitleActivity::Lookup, text);
}

void ShowIdle(void)
{
    EndRunningTitle(TitleActivity::Lookup);
}

void Tell(const std::string &message)
{
    UserInfo(message.c_str(), CMsg(MSG_LOOKUP_TITLE));
}

bool Typing(void)
{
    for (int gadget : {GAD_ARTIST, GAD_DISK_TITLE, GAD_YEAR, GAD_TITLE_ENTRY})
        if (DDBGadgets[gadget] != nullptr && (DDBGadgets[gadget]->Flags & GFLG_SELECTED) != 0)
            return true;
    return false;
}

void StartRead(const CddbMatch &match, Phase phase)
{
    lookup.match = match;
    CddbResult failure;
    if (!CddbStartRead(lookup.settings, match, &failure)) {
        lookup.phase = Phase::Idle;
        ShowIdle();
        Tell(failure.message);
        return;
    }
    lookup.phase = phase;
    ShowRunning();
}

// The entry from the server, loaded as a local entry is (the genre: the one
// whose standard name is the server's category). Asks first when asked to.
void OfferEntry(const std::string &text, bool ask)
{
    if (discInfo.outputDiskID != lookup.discid)
        return; // another disc was read meanwhile
    EntryRecord record;
    const EntryReadResult read = ReadEntryText(text, discInfo.numberOfTracks, record);
    const std::string server = CddbServerName(lookup.settings.server);
    if (read.status != EntryReadStatus::Ok) {
        char why[512];
        FormatEntryReadError(why, sizeof why, server.c_str(), read);
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_LOOKUP_BAD_ENTRY), server.c_str(), why);
        UserInfo(ErrMsg, CMsg(MSG_LOOKUP_TITLE));
        return;
    }
    if (ask) {
        Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_LOOKUP_ONE_MATCH), lookup.match.title.c_str(),
                   lookup.match.category.c_str());
        SetReqButtons(CMsg(MSG_LOOKUP_ONE_BUTTONS));
        const int32_t answer = Handle_Problem(ErrMsg, CMsg(MSG_LOOKUP_TITLE), nullptr);
        SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
        if (answer != 0)
            return; // declined: the draft stays
    }
    LoadEntryIntoWindow(record, GenreIndexOfFolder(lookup.match.category.c_str()), nullptr);
    ShowCurrentTitleRow();
}

void OfferMatches(const CddbResult &result)
{
    if (result.matches.size() == 1) {
        StartRead(result.matches.front(), Phase::ReadOne);
        return;
    }
    std::vector<std::string> rows;
    for (const CddbMatch &match : result.matches)
        rows.push_back(match.category + "  " + match.title);
    const int32_t picked = ChooseMatch(rows);
    if (picked >= 0 && static_cast<size_t>(picked) < result.matches.size())
        StartRead(result.matches[static_cast<size_t>(picked)], Phase::ReadPicked);
}

void Offer(void)
{
    const Phase step = lookup.finished;
    const CddbResult result = lookup.result;
    lookup.phase = Phase::Idle;
    lookup.finished = Phase::Idle;
    lookup.result = CddbResult{};
    ShowIdle();
    switch (result.outcome) {
    case CddbOutcome::Matches:
        OfferMatches(result);
        break;
    case CddbOutcome::Entry:
        OfferEntry(result.entry, step == Phase::ReadOne);
        break;
    case CddbOutcome::NoMatch:
        // One line in the title: nothing to answer.
        ShowTitleLine((std::string("Trackwright - ") + result.message).c_str());
        break;
    case CddbOutcome::Failed:
        Tell(result.message);
        break;
    case CddbOutcome::Cancelled:
        break;
    }
}

} // namespace

void StartOnlineLookup(void)
{
    CancelOnlineLookup();
    if (!CddbLookupEnabled() || discInfo.outputDiskID == 0 || loadedEntry.present)
        return;
    lookup.settings = CddbConfiguredSettings();
    lookup.discid = discInfo.outputDiskID;
    CddbResult failure;
    if (!CddbStartQuery(lookup.settings, &failure)) {
        Tell(failure.message);
        return;
    }
    lookup.phase = Phase::Query;
    ShowRunning();
}

void OnlineLookupTick(void)
{
    if (lookup.phase == Phase::Query || lookup.phase == Phase::ReadOne || lookup.phase == Phase::ReadPicked) {
        CddbResult result;
        if (!CddbPoll(&result))
            return;
        // One match needs no question yet: its entry is read at once, typing or not.
        if (lookup.phase == Phase::Query && result.outcome == CddbOutcome::Matches &&
            result.matches.size() == 1) {
            StartRead(result.matches.front(), Phase::ReadOne);
            return;
        }
        lookup.finished = lookup.phase;
        lookup.result = std::move(result);
        lookup.phase = Phase::Ready;
    }
    if (lookup.phase == Phase::Ready && !Typing() && DDBWnd != nullptr)
        Offer();
}

bool CancelOnlineLookup(void)
{
    const bool wasRunning = lookup.phase != Phase::Idle;
    CddbCancel();
    lookup.phase = Phase::Idle;
    lookup.finished = Phase::Idle;
    lookup.result = CddbResult{};
    if (DDBWnd != nullptr)
        ShowIdle();
    return wasRunning;
}
