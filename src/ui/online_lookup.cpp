// The lookup's steps in the window: query; for one match its entry is read
// at once and offered with a question, several are offered as a list and
// the picked one is read and loaded. The MusicBrainz request runs beside
// the query, and both answers are offered together once both have arrived.
// The window title says while a step runs. A result that arrives while the
// user types waits until the field is left, so that no typed key ever
// answers a question.
#include "ui/online_lookup.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "dbfile/entry_reader.h"
#include "dbfile/genres.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_codes.h"
#include "disc/disc_info.h"
#include "lookup/cddb_lookup.h"
#include "lookup/musicbrainz_lookup.h"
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
    // MusicBrainz, beside the query: running, or arrived and waiting in mb.
    bool mbRunning = false;
    bool mbArrived = false;
    MusicBrainzSettings mbSettings;
    MusicBrainzResult mb;
};
LookupState lookup;

bool CddbStepRunning(void)
{
    return lookup.phase == Phase::Query || lookup.phase == Phase::ReadOne ||
           lookup.phase == Phase::ReadPicked;
}

// The disc's catalogue number (MCN), for the release whose barcode it is.
// The drive is asked for it only here, when releases are to be listed, so a
// read that ends without such a list sends no READ SUB-CHANNEL.
std::string_view DiscMcnForReleaseChoice(void)
{
    return CodesOfReadDisc().mcn;
}

void ShowRunning(void)
{
    char text[512];
    const std::string server = CddbServerName(lookup.settings.server);
    const std::string mbServer = CddbServerName(lookup.mbSettings.server);
    if (CddbStepRunning() && lookup.mbRunning)
        std::snprintf(text, sizeof text, CMsg(MSG_MB_RUNNING), server.c_str(), mbServer.c_str());
    else
        std::snprintf(text, sizeof text, CMsg(MSG_LOOKUP_RUNNING),
                      CddbStepRunning() ? server.c_str() : mbServer.c_str());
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

// The release loaded as an entry is: artist, title, year and titles; the
// genre stays the user's.
void LoadRelease(const MusicBrainzRelease &release)
{
    if (discInfo.outputDiskID != lookup.discid)
        return; // another disc was read meanwhile
    EntryRecord record;
    record.discIds.push_back(discInfo.outputDiskID);
    record.artist = release.artist;
    record.title = release.title;
    record.dtitle = release.artist + " / " + release.title;
    record.year = release.year;
    record.trackTitles = release.tracks;
    if (record.trackTitles.size() > static_cast<size_t>(std::max(discInfo.numberOfTracks, 0)))
        record.trackTitles.resize(static_cast<size_t>(std::max(discInfo.numberOfTracks, 0)));
    LoadEntryIntoWindow(record, -1, nullptr);
    ShowCurrentTitleRow();
}

// One exact release asks as one gnudb match does.
void OfferRelease(const MusicBrainzRelease &release)
{
    std::string details;
    for (const std::string *part :
         {&release.date, &release.country, &release.format, &release.disambiguation})
        if (!part->empty())
            details += (details.empty() ? "" : ", ") + *part;
    const std::string title = release.artist + " / " + release.title;
    Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_MB_ONE_RELEASE), title.c_str(), details.c_str());
    SetReqButtons(CMsg(MSG_LOOKUP_ONE_BUTTONS));
    const int32_t answer = Handle_Problem(ErrMsg, CMsg(MSG_LOOKUP_TITLE), nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    if (answer == 0)
        LoadRelease(release);
}

std::string Formatted(const CatalogMessage &message, const std::string &a, const std::string &b = "")
{
    char text[1024];
    Utf8Format(text, sizeof text, CMsg(message), a.c_str(), b.c_str());
    return text;
}

// What gnudb and MusicBrainz found, as one offer: gnudb's one match comes
// already read (an Entry), several are read when picked.
void OfferTogether(const CddbResult &gnudb, std::vector<MusicBrainzRelease> releases)
{
    const bool oneRead = gnudb.outcome == CddbOutcome::Entry;
    const std::vector<CddbMatch> matches =
        oneRead ? std::vector<CddbMatch>{lookup.match}
                : (gnudb.outcome == CddbOutcome::Matches ? gnudb.matches : std::vector<CddbMatch>{});
    const size_t total = matches.size() + releases.size();
    if (total == 0)
        return;
    if (total == 1 && oneRead) {
        OfferEntry(gnudb.entry, true);
        return;
    }
    if (total == 1 && matches.size() == 1) {
        StartRead(matches.front(), Phase::ReadOne);
        return;
    }
    if (total == 1 && !releases.front().fuzzy) {
        OfferRelease(releases.front());
        return;
    }
    // The release of the disc's MCN comes first and is chosen; then gnudb's
    // matches, then the other releases.
    const bool mcnFirst = !releases.empty() && PutMcnReleaseFirst(&releases, DiscMcnForReleaseChoice()) == 0;
    struct Row {
        bool release;
        size_t index;
    };
    std::vector<Row> order;
    if (mcnFirst)
        order.push_back({true, 0});
    for (size_t i = 0; i < matches.size(); ++i)
        order.push_back({false, i});
    for (size_t i = mcnFirst ? 1 : 0; i < releases.size(); ++i)
        order.push_back({true, i});
    std::vector<std::string> rows;
    for (const Row &row : order)
        rows.push_back(row.release ? Formatted(MSG_MATCH_ROW_MB, MusicBrainzReleaseRow(releases[row.index]))
                                   : Formatted(MSG_MATCH_ROW_GNUDB, matches[row.index].category,
                                               matches[row.index].title));
    const int32_t picked = ChooseMatch(rows, CMsg(MSG_MATCH_LIST_BOTH_TITLE));
    if (picked < 0 || static_cast<size_t>(picked) >= order.size())
        return;
    const Row &row = order[static_cast<size_t>(picked)];
    if (row.release)
        LoadRelease(releases[row.index]);
    else if (oneRead)
        OfferEntry(gnudb.entry, false);
    else
        StartRead(matches[row.index], Phase::ReadPicked);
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
    CddbResult result = lookup.result;
    if (lookup.phase != Phase::Ready)
        result.outcome = CddbOutcome::Cancelled; // gnudb was not asked: nothing from it
    const bool mbArrived = lookup.mbArrived;
    MusicBrainzResult mb = std::move(lookup.mb);
    lookup.phase = Phase::Idle;
    lookup.finished = Phase::Idle;
    lookup.result = CddbResult{};
    lookup.mbArrived = false;
    lookup.mb = MusicBrainzResult{};
    ShowIdle();
    // Nothing from MusicBrainz, or a failure of it, is one line in the
    // title: it never stands in the way of gnudb's answer.
    std::string note;
    if (step != Phase::ReadPicked && result.outcome == CddbOutcome::NoMatch)
        note = result.message;
    if (mbArrived && mb.outcome != MusicBrainzOutcome::Releases &&
        mb.outcome != MusicBrainzOutcome::Cancelled)
        note += (note.empty() ? "" : "  ") + mb.message;
    if (!note.empty())
        ShowTitleLine(Formatted(MSG_MB_TITLE_NOTE, note).c_str());
    if (mbArrived && mb.outcome == MusicBrainzOutcome::Releases && step != Phase::ReadPicked) {
        if (result.outcome == CddbOutcome::Failed)
            Tell(result.message);
        OfferTogether(result, std::move(mb.releases));
        return;
    }
    switch (result.outcome) {
    case CddbOutcome::Matches:
        OfferMatches(result);
        break;
    case CddbOutcome::Entry:
        OfferEntry(result.entry, step == Phase::ReadOne);
        break;
    case CddbOutcome::NoMatch:
        break; // said in the title
    case CddbOutcome::Failed:
        Tell(result.message);
        break;
    case CddbOutcome::Cancelled:
        break;
    }
}

void StartMusicBrainz(void)
{
    lookup.mbSettings = MusicBrainzConfiguredSettings();
    MusicBrainzDisc disc;
    std::string message;
    if (!MusicBrainzDiscOf(discInfo.offsets, &disc, &message)) {
        lookup.mbArrived = true;
        lookup.mb.outcome = MusicBrainzOutcome::Failed;
        lookup.mb.message = message;
        return;
    }
    MusicBrainzResult failure;
    if (!MusicBrainzStart(lookup.mbSettings, disc, &failure)) {
        lookup.mbArrived = true;
        lookup.mb = std::move(failure);
        return;
    }
    lookup.mbRunning = true;
}

} // namespace

void StartOnlineLookup(bool localEntryFound)
{
    CancelOnlineLookup();
    if (discInfo.outputDiskID == 0 || loadedEntry.present)
        return;
    lookup.discid = discInfo.outputDiskID;
    // MusicBrainz only for a disc that has no local entry at all: one the
    // user declined is still theirs.
    if (MusicBrainzLookupEnabled() && !localEntryFound)
        StartMusicBrainz();
    if (CddbLookupEnabled()) {
        lookup.settings = CddbConfiguredSettings();
        CddbResult failure;
        if (!CddbStartQuery(lookup.settings, &failure))
            Tell(failure.message);
        else
            lookup.phase = Phase::Query;
    }
    if (CddbStepRunning() || lookup.mbRunning)
        ShowRunning();
}

void OnlineLookupTick(void)
{
    if (lookup.mbRunning) {
        MusicBrainzResult result;
        if (MusicBrainzPoll(&result)) {
            lookup.mbRunning = false;
            lookup.mbArrived = true;
            lookup.mb = std::move(result);
            if (CddbStepRunning())
                ShowRunning();
        }
    }
    if (CddbStepRunning()) {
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
        if (lookup.mbRunning)
            ShowRunning();
    }
    // Both answers are offered together, once both have arrived.
    if (lookup.mbRunning)
        return;
    if ((lookup.phase == Phase::Ready || lookup.mbArrived) && !Typing() && DDBWnd != nullptr)
        Offer();
}

bool CancelOnlineLookup(void)
{
    const bool wasRunning = lookup.phase != Phase::Idle || lookup.mbRunning || lookup.mbArrived;
    CddbCancel();
    MusicBrainzCancel();
    lookup.phase = Phase::Idle;
    lookup.finished = Phase::Idle;
    lookup.result = CddbResult{};
    lookup.mbRunning = false;
    lookup.mbArrived = false;
    lookup.mb = MusicBrainzResult{};
    if (DDBWnd != nullptr)
        ShowIdle();
    return wasRunning;
}
