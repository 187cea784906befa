// The MusicBrainz web service's answer to a disc-id lookup, read into the
// releases it offers for this disc. Pure text work, no network; nothing
// throws out of here, whatever the body holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MusicBrainzRelease {
    std::string id;     // the release's MBID
    std::string title;  // with "(Disc n)" when the release has several media
    std::string artist; // the artist credit, joined; "Various" for Various Artists
    std::string date;   // as the service gives it ("2007", "2007-05-02"); may be empty
    std::string year;   // the date's first four digits, or empty
    std::string country, barcode, format, disambiguation;
    bool fuzzy = false; // no medium holds this disc's id: matched by track count
    // One per audio track of the medium: the title, or "artist / title" on a
    // Various Artists release.
    std::vector<std::string> tracks;
};

enum class MusicBrainzReplyStatus {
    Releases,   // at least one release with a medium for this disc
    NoRelease,  // a well-formed answer without one
    NotJson,    // the body is no JSON text
    WrongShape, // JSON, but no disc-id answer (text says what is missing)
    Stub,       // a CD stub, which the request asked not to get
    Error,      // the service's own {"error": ...}; text holds its words
};

struct MusicBrainzReply {
    MusicBrainzReplyStatus status = MusicBrainzReplyStatus::NotJson;
    std::vector<MusicBrainzRelease> releases;
    std::string text;
};

inline constexpr const char *kVariousArtistsId = "89ad4ac3-39f7-470e-963a-56509c546377";

// discId: this disc's MusicBrainz id; trackCount: its audio tracks, for a
// medium of a fuzzy answer.
MusicBrainzReply ReadMusicBrainzReply(std::string_view body, std::string_view discId, int32_t trackCount);

// Moves the release whose barcode is the disc's MCN (compared as 13 digits,
// left-padded with zeros) to the front; its new index (0), or -1 when none
// matches or the MCN is empty.
int32_t PutMcnReleaseFirst(std::vector<MusicBrainzRelease> *releases, std::string_view mcn);
