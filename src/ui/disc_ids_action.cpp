// The PROJECT menu's "Disc IDs..": both identifiers of the disc read in last,
// the MusicBrainz submission link, and the catalogue number and ISRCs the
// disc carries, in a requester whose text can be copied, with a button that
// opens the link in the desktop's browser.
#include "ui/disc_ids_action.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "config/config.h"
#include "disc/disc_codes.h"
#include "disc/disc_info.h"
#include "disc/musicbrainz_id.h"
#include "platform/dos.h"
#include "ui/main_actions.h"

namespace
{

// The desktop's opener for links: the link is its one argument, no shell
// sees it.
constexpr const char *kLinkOpener = "xdg-open";

// Openers started and not yet reported ended, with the link each was given.
struct RunningOpener {
    int32_t handle;
    std::string link;
};
std::vector<RunningOpener> runningOpeners;

// A requester whose text (the link) can be copied, with one "OKAY".
void ReportLinkProblem(const char *body)
{
    SetReqButtons("OKAY");
    SetReqSelectable();
    (void)GetUserResponse(body, CMsg(MSG_DISC_IDS_TITLE), nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
}

void OpenLink(const std::string &link)
{
    const char *const argv[] = {kLinkOpener, link.c_str(), nullptr};
    const int32_t handle = StartProgram(argv);
    if (handle >= 0) {
        runningOpeners.push_back(RunningOpener{handle, link});
        return;
    }
    const int error = errno;
    char body[2048];
    std::snprintf(body, sizeof body, CMsg(MSG_LINK_NOT_STARTED), std::strerror(error), link.c_str());
    ReportLinkProblem(body);
}

// The catalogue number and each track's ISRC, a line each; the drive is
// asked for them now, the first time after a read.
std::string CodesText(void)
{
    if (!TTReadIds)
        return CMsg(MSG_DISC_IDS_CODES_OFF);
    const DiscCodes &codes = CodesOfReadDisc();
    char line[256];
    std::snprintf(line, sizeof line, CMsg(MSG_DISC_IDS_MCN),
                  codes.mcn.empty() ? CMsg(MSG_DISC_IDS_NO_MCN) : codes.mcn.c_str());
    std::string text = line;
    bool any = false;
    for (size_t k = 0; k < codes.isrcs.size(); ++k) {
        if (codes.isrcs[k].empty())
            continue;
        std::snprintf(line, sizeof line, CMsg(MSG_DISC_IDS_ISRC),
                      static_cast<int>(discInfo.offsets.firstTrack + static_cast<int32_t>(k)),
                      codes.isrcs[k].c_str());
        text += "\n";
        text += line;
        any = true;
    }
    if (!any) {
        text += "\n";
        text += CMsg(MSG_DISC_IDS_NO_ISRCS);
    }
    return text;
}

} // namespace

uint16_t DiscIdsMI(void)
{
    if (lastReadDiskID == 0 || discInfo.outputDiskID == 0) {
        UserInfo(CMsg(MSG_DISC_IDS_NO_DISC), CMsg(MSG_DISC_IDS_TITLE));
        return 1;
    }
    MusicBrainzToc toc;
    std::string id, link, linkShown;
    if (!MusicBrainzTocOf(discInfo.offsets, &toc)) {
        id = CMsg(MSG_DISC_IDS_NO_AUDIO);
    } else {
        id = MusicBrainzDiscId(toc);
        if (id.empty()) {
            id = CMsg(MSG_DISC_IDS_NO_DIGEST);
        } else if (toc.first == 1) {
            link = linkShown = MusicBrainzSubmissionUrl(toc, id);
        } else {
            // The server refuses a TOC that does not start at track 1: no dead link.
            char why[256];
            std::snprintf(why, sizeof why, CMsg(MSG_DISC_IDS_LINK_DEAD), static_cast<int>(toc.first));
            linkShown = why;
        }
    }
    char ids[2048];
    std::snprintf(ids, sizeof ids, CMsg(MSG_DISC_IDS_TEXT), static_cast<unsigned long>(discInfo.outputDiskID),
                  id.c_str(), linkShown.c_str());
    const std::string body = std::string(ids) + "\n\n" + CodesText();
    // Return, Escape and the close button all answer OKAY: only the button opens the link.
    SetReqButtons(link.empty() ? "OKAY" : CMsg(MSG_DISC_IDS_BUTTONS));
    SetReqSafeEscape();
    SetReqSelectable();
    const int32_t answer = GetUserResponse(body.c_str(), CMsg(MSG_DISC_IDS_TITLE), nullptr);
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    if (!link.empty() && answer == 0)
        OpenLink(link);
    return 1;
}

bool ReportEndedLinkOpeners(void)
{
    bool ended = false;
    for (size_t i = 0; i < runningOpeners.size();) {
        int32_t result = 0;
        if (!CommandFinished(runningOpeners[i].handle, &result)) {
            ++i;
            continue;
        }
        const RunningOpener opener = runningOpeners[i];
        runningOpeners.erase(runningOpeners.begin() + static_cast<std::ptrdiff_t>(i));
        ended = true;
        if (result != 0) {
            char body[2048];
            std::snprintf(body, sizeof body, CMsg(MSG_LINK_NOT_OPENED), static_cast<int>(result),
                          opener.link.c_str());
            ReportLinkProblem(body);
        }
    }
    return ended;
}

bool LinkOpenerRunning(void)
{
    return !runningOpeners.empty();
}
