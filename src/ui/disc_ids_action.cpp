// The PROJECT menu's "Disc IDs..": both identifiers of the disc read in last
// and the MusicBrainz submission link, in a requester.
#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "common/requesters.h"
#include "disc/disc_info.h"
#include "disc/musicbrainz_id.h"
#include "ui/main_actions.h"

uint16_t DiscIdsMI(void)
{
    if (lastReadDiskID == 0 || discInfo.outputDiskID == 0) {
        UserInfo(CMsg(MSG_DISC_IDS_NO_DISC), CMsg(MSG_DISC_IDS_TITLE));
        return 1;
    }
    MusicBrainzToc toc;
    std::string id, link;
    if (!MusicBrainzTocOf(discInfo.offsets, &toc)) {
        id = CMsg(MSG_DISC_IDS_NO_AUDIO);
    } else {
        id = MusicBrainzDiscId(toc);
        if (id.empty())
            id = CMsg(MSG_DISC_IDS_NO_DIGEST);
        else
            link = MusicBrainzSubmissionUrl(toc, id);
    }
    char body[2048];
    std::snprintf(body, sizeof body, CMsg(MSG_DISC_IDS_TEXT),
                  static_cast<unsigned long>(discInfo.outputDiskID), id.c_str(), link.c_str());
    UserInfo(body, CMsg(MSG_DISC_IDS_TITLE));
    return 1;
}
