// The MusicBrainz lookup: the disc just read, asked of the web service by
// its disc id (with its TOC for a fuzzy answer), at most one request a
// second. The companion waits for the answer (MusicBrainzLookup); the
// window starts it and polls it from its event loop.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc_info.h"
#include "disc/musicbrainz_id.h"
#include "lookup/musicbrainz_reply.h"

struct MusicBrainzSettings {
    std::string server; // the service's root, https://musicbrainz.org
    std::string email;  // the contact in the User-Agent
    int32_t timeoutMs = 10000;
};

// MBSERVER, CDDBEMAIL and CDDBTIMEOUT.
MusicBrainzSettings MusicBrainzConfiguredSettings(void);

struct MusicBrainzDisc {
    std::string id;
    MusicBrainzToc toc;
    int32_t audioTracks = 0;
};
// The disc of these offsets; false with the reason in *message when it has
// no MusicBrainz id (no audio track, or no digest library).
bool MusicBrainzDiscOf(const DiscOffsets &offsets, MusicBrainzDisc *disc, std::string *message);

// <server>/ws/2/discid/<id>?inc=recordings+artist-credits&cdstubs=no&toc=...&fmt=json;
// the toc is left out when the first track is not 1, which the service refuses.
std::string MusicBrainzLookupUrl(std::string_view server, const MusicBrainzDisc &disc);
// "Trackwright/<version> ( <email> )".
std::string MusicBrainzUserAgent(std::string_view email);

enum class MusicBrainzOutcome { Releases, NoRelease, Failed, Cancelled };

struct MusicBrainzResult {
    MusicBrainzOutcome outcome = MusicBrainzOutcome::Failed;
    std::vector<MusicBrainzRelease> releases; // Releases
    std::string message;                      // NoRelease and Failed: what to tell the user
};

// Waits for its turn (one request a second), then for the answer.
MusicBrainzResult MusicBrainzLookup(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc);

// For the window: false with *result filled when the request cannot be
// made. The request goes out at once, or at the first poll once its turn
// has come.
bool MusicBrainzStart(const MusicBrainzSettings &settings, const MusicBrainzDisc &disc,
                      MusicBrainzResult *result);
// True once the request has ended, with its result.
bool MusicBrainzPoll(MusicBrainzResult *result);
bool MusicBrainzRunning(void);
// Stops the request at once; nothing of it arrives later.
void MusicBrainzCancel(void);

// A row of a list of releases: title, artist, date, country, barcode,
// format and disambiguation (the parts present), marked when fuzzy.
std::string MusicBrainzReleaseRow(const MusicBrainzRelease &release);
