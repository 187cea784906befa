// Sending the disc's entry to the CDDB server from the window. What is sent
// is fixed when the entry is saved or loaded, never rebuilt from what the
// fields show later, so the server gets exactly what is on disk.
#include "ui/submit_entry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_reader.h"
#include "dbfile/entry_writer.h"
#include "dbfile/genres.h"
#include "disc/disc_info.h"
#include "lookup/cddb_lookup.h"
#include "lookup/cddb_submit.h"
#include "platform/intuition.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/title_line.h"

namespace
{

// Broken rules listed in the requester; the rest are counted.
constexpr size_t kRulesShown = 12;

struct Submittable {
    uint32_t discid = 0; // the disc it belongs to; 0: nothing to send
    std::string category;
    std::string text;
};
Submittable submittable;

struct SubmitState {
    bool running = false;
    CddbSubmitSettings settings;
};
SubmitState state;

const std::string kNothing;

// The readers' folder of the genre the entry is filed under.
std::string CategoryOf(const char *genre)
{
    const char *folder = GenreFolderName(GenreIndexOf(genre));
    return folder != nullptr ? folder : "";
}

bool ReadText(const char *path, std::string *text)
{
    return ReadEntryFileText(path, text).status == EntryReadStatus::Ok;
}

bool IsStandardForm(const std::string &text)
{
    return text.rfind("# xmcd", 0) == 0;
}

// The standard form of the window's values as they are now.
std::string StandardFormNow(const char *path)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        return {};
    const int32_t code = WriteEntryTo(stream, discInfo, CollectEntryValues(path), EntryForm::Standard);
    std::fclose(stream);
    std::string text = code == 0 && buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return text;
}

MenuItem *SubmitItem(void)
{
    if (DDBMenus == nullptr)
        return nullptr;
    for (MenuItem *item = DDBMenus->FirstItem; item != nullptr; item = item->NextItem)
        if (item->UserData == reinterpret_cast<void *>(&SubmitMI))
            return item;
    return nullptr;
}

// The item is offered only while there is something to send for this disc.
void UpdateSubmitItem(void)
{
    MenuItem *item = SubmitItem();
    if (item == nullptr)
        return;
    const bool enabled = submittable.discid != 0 && !submittable.text.empty();
    if (enabled == ((item->Flags & ITEMENABLED) != 0))
        return;
    // A strip is changed only while no window shows it.
    if (DDBWnd != nullptr)
        ClearMenuStrip(DDBWnd);
    item->Flags = static_cast<uint16_t>(enabled ? (item->Flags | ITEMENABLED) : (item->Flags & ~ITEMENABLED));
    if (DDBWnd != nullptr)
        SetMenuStrip(DDBWnd, DDBMenus);
}

void Remember(std::string text)
{
    submittable.discid = discInfo.outputDiskID;
    submittable.category = CategoryOf(DiskCategory);
    submittable.text = std::move(text);
    UpdateSubmitItem();
}

void Tell(const std::string &message)
{
    UserInfo(message.c_str(), CMsg(MSG_SUBMIT_TITLE));
}

void ShowRunning(void)
{
    char text[512];
    std::snprintf(text, sizeof text, CMsg(MSG_SUBMIT_RUNNING), CddbServerName(state.settings.url).c_str());
    ShowRunningTitle(TitleActivity::Submission, text);
}

void ShowIdle(void)
{
    EndRunningTitle(TitleActivity::Submission);
}

// The reason nothing was sent: the broken rules, or the one message.
void TellNotSent(const CddbSubmitResult &result)
{
    Tell(result.breaks.empty() ? result.message : CddbRulesText(result.breaks, kRulesShown));
}

CddbSubmitSettings ConfiguredSettings(void)
{
    CddbSubmitSettings settings;
    settings.url = TTCddbSubmitUrl != nullptr ? TTCddbSubmitUrl : "";
    settings.email = TTCddbEmail != nullptr ? TTCddbEmail : "";
    settings.mode = TTCddbSubmitReal ? CddbSubmitMode::Submit : CddbSubmitMode::Test;
    settings.timeoutMs = TTCddbTimeout * 1000;
    return settings;
}

} // namespace

void RememberSavedEntry(const char *path)
{
    std::string text;
    if (TTEntryFormatStandard) {
        if (!ReadText(path, &text))
            text = StandardFormNow(path);
    } else {
        text = StandardFormNow(path);
    }
    Remember(std::move(text));
}

void RememberLoadedEntry(const char *path)
{
    std::string text;
    if (!ReadText(path, &text) || !IsStandardForm(text))
        text = StandardFormNow(path);
    Remember(std::move(text));
}

void ForgetSubmittableEntry(void)
{
    submittable = Submittable{};
    UpdateSubmitItem();
}

const std::string &SubmittableEntryText(void)
{
    return submittable.discid != 0 ? submittable.text : kNothing;
}

uint16_t SubmitMI(void)
{
    if (state.running)
        return 1; // one submission at a time; Escape stops it
    if (submittable.discid == 0 || submittable.discid != discInfo.outputDiskID || submittable.text.empty()) {
        Tell(CMsg(MSG_SUBMIT_NOTHING_SAVED));
        return 1;
    }
    const CddbSubmitSettings settings = ConfiguredSettings();
    CddbSubmission submission;
    CddbSubmitResult result;
    if (!CddbPrepareSubmission(settings, submittable.category, submittable.text, &submission, &result)) {
        TellNotSent(result);
        return 1;
    }
    const std::string question = CddbSubmitQuestion(submission);
    SetReqButtons(CMsg(MSG_SUBMIT_BUTTONS));
    const int32_t answer = Handle_Problem(question.c_str(), CMsg(MSG_SUBMIT_TITLE), nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    if (answer != 0)
        return 1; // Escape or CANCEL!: nothing is sent
    state.settings = settings;
    if (!CddbStartSubmit(settings, submittable.category, submittable.text, &result)) {
        TellNotSent(result);
        return 1;
    }
    state.running = true;
    ShowRunning();
    return 1;
}

void SubmitTick(void)
{
    // The answer to the user's own request is shown as soon as it comes, as
    // Save's requesters are; the request is one short exchange.
    CddbSubmitResult result;
    if (!state.running || !CddbPollSubmit(&result))
        return;
    state = SubmitState{};
    ShowIdle();
    if (result.outcome != CddbSubmitOutcome::Cancelled && !result.message.empty())
        Tell(result.message);
}

bool CancelSubmitEntry(void)
{
    if (!state.running)
        return false;
    CddbCancelSubmit();
    state = SubmitState{};
    ShowIdle();
    return true;
}
