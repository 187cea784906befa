// Reads the JSON with nlohmann/json's non-throwing parse; every value is
// checked for its type before it is used, so an answer of any shape gives a
// status and never an exception.
#include "lookup/musicbrainz_reply.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "common/utf8_text.h"

namespace
{

using Json = nlohmann::json;

// Null when object is no JSON object or lacks the name. A member whose value is JSON null still
// gives a pointer, so callers check the type themselves. The pointer leads into the parsed tree
// and is good only as long as that lives.
const Json *Member(const Json &object, const char *name)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A string member as one line of text: no control character, a TAB or line
// end as a blank, so that nothing from the service reaches a field or a
// terminal that does not belong there.
std::string Text(const Json &object, const char *name)
{
    const Json *value = Member(object, name);
    if (value == nullptr || !value->is_string())
        return "";
    std::string text = value->get_ref<const std::string &>();
    // Done before WithoutControls, so that words parted only by a line end do not run together.
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return WithoutControls(text);
}

// A member of another type counts as missing, so callers have one case to handle.
const Json *Array(const Json &object, const char *name)
{
    const Json *value = Member(object, name);
    return value != nullptr && value->is_array() ? value : nullptr;
}

// Each name followed by its join phrase, in order.
std::string Credit(const Json &owner)
{
    // The join phrase brings its own blanks: "A" with " & ", then "B" with none, give "A & B".
    std::string joined;
    if (const Json *credit = Array(owner, "artist-credit"))
        for (const Json &part : *credit)
            joined += Text(part, "name") + Text(part, "joinphrase");
    return joined;
}

// Goes by the id of the first credited artist, not by the name, which may be spelled otherwise.
bool IsVariousArtists(const Json &release)
{
    const Json *credit = Array(release, "artist-credit");
    if (credit == nullptr || credit->empty())
        return false;
    const Json *artist = Member(credit->front(), "artist");
    return artist != nullptr && Text(*artist, "id") == kVariousArtistsId;
}

// discId must not be empty: a disc entry without an id reads as "" and would match it.
bool HoldsDisc(const Json &medium, std::string_view discId)
{
    if (const Json *discs = Array(medium, "discs"))
        for (const Json &disc : *discs)
            if (Text(disc, "id") == discId)
                return true;
    return false;
}

// Takes the stated count first, then the length of the track list. With neither it is -1, which
// equals no real track count.
int64_t TrackCount(const Json &medium)
{
    const Json *count = Member(medium, "track-count");
    if (count != nullptr && count->is_number_integer())
        return count->get<int64_t>();
    const Json *tracks = Array(medium, "tracks");
    return tracks != nullptr ? static_cast<int64_t>(tracks->size()) : -1;
}

// The medium of this disc: the one holding its id, else (fuzzy) the first
// with as many tracks.
const Json *MediumFor(const Json &release, std::string_view discId, int32_t trackCount, bool *fuzzy)
{
    const Json *media = Array(release, "media");
    if (media == nullptr)
        return nullptr;
    // The whole list is searched for the id before any count is compared. If medium 1 has the
    // right count but medium 2 holds the id, medium 2 is taken and the match is not fuzzy.
    for (const Json &medium : *media)
        if (HoldsDisc(medium, discId)) {
            *fuzzy = false;
            return &medium;
        }
    for (const Json &medium : *media)
        if (medium.is_object() && TrackCount(medium) == trackCount) {
            *fuzzy = true;
            return &medium;
        }
    return nullptr;
}

std::string YearOf(const std::string &date)
{
    if (date.size() < 4 ||
        !std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    return date.substr(0, 4);
}

std::string TrackTitle(const Json &track)
{
    std::string title = Text(track, "title");
    // A track without a title of its own takes its recording's.
    if (title.empty())
        if (const Json *recording = Member(track, "recording"))
            title = Text(*recording, "title");
    return title;
}

// False, with *out untouched, when no medium fits; the caller then drops the release. *out must be
// fresh, since the tracks are appended to it.
bool ReadRelease(const Json &release, std::string_view discId, int32_t trackCount, MusicBrainzRelease *out)
{
    bool fuzzy = false;
    const Json *medium = MediumFor(release, discId, trackCount, &fuzzy);
    if (medium == nullptr)
        return false;
    out->id = Text(release, "id");
    out->title = Text(release, "title");
    const Json *media = Array(release, "media");
    const Json *position = Member(*medium, "position");
    // The number is the medium's own position, not its index in the list: position 2 of a set
    // gives "Title (Disc 2)". A single medium gets no suffix.
    if (media != nullptr && media->size() > 1 && position != nullptr && position->is_number_integer())
        out->title += " (Disc " + std::to_string(position->get<int64_t>()) + ")";
    const bool various = IsVariousArtists(release);
    out->artist = various ? "Various" : Credit(release);
    out->date = Text(release, "date");
    out->year = YearOf(out->date);
    out->country = Text(release, "country");
    out->barcode = Text(release, "barcode");
    out->format = Text(*medium, "format");
    out->disambiguation = Text(release, "disambiguation");
    out->fuzzy = fuzzy;
    // A medium without a track list still makes a release, only with no tracks.
    if (const Json *tracks = Array(*medium, "tracks"))
        for (const Json &track : *tracks) {
            std::string title = TrackTitle(track);
            const std::string artist = Credit(track);
            // On other releases the track's credit is left out, even where it differs from the
            // release's artist.
            if (various && !artist.empty())
                title = artist + " / " + title;
            out->tracks.push_back(std::move(title));
        }
    return true;
}

MusicBrainzReply Status(MusicBrainzReplyStatus status, std::string text = "")
{
    MusicBrainzReply reply;
    reply.status = status;
    reply.text = std::move(text);
    return reply;
}

MusicBrainzReply Read(std::string_view body, std::string_view discId, int32_t trackCount)
{
    // The null is the unused parser callback; the false turns exceptions off, so bad JSON comes
    // back as a discarded value.
    const Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded())
        return Status(MusicBrainzReplyStatus::NotJson);
    if (!root.is_object())
        return Status(MusicBrainzReplyStatus::WrongShape, "no object");
    // Looked for before the releases, so an error answer is not reported as a wrong shape. An
    // error that is no string still counts, with empty text.
    if (const Json *error = Member(root, "error"))
        return Status(MusicBrainzReplyStatus::Error, error->is_string() ? error->get<std::string>() : "");
    const Json *releases = Array(root, "releases");
    if (releases == nullptr) {
        // A stub has its own title, artist and tracks, and no releases.
        if (Member(root, "tracks") != nullptr || Member(root, "artist") != nullptr)
            return Status(MusicBrainzReplyStatus::Stub, Text(root, "title"));
        return Status(MusicBrainzReplyStatus::WrongShape, "no releases");
    }
    MusicBrainzReply reply;
    for (const Json &release : *releases) {
        MusicBrainzRelease read;
        // An entry that is no object, or has no medium for this disc, is skipped without spoiling
        // the rest.
        if (release.is_object() && ReadRelease(release, discId, trackCount, &read))
            reply.releases.push_back(std::move(read));
    }
    // Also NoRelease when the service listed releases but none of them had a fitting medium.
    reply.status =
        reply.releases.empty() ? MusicBrainzReplyStatus::NoRelease : MusicBrainzReplyStatus::Releases;
    return reply;
}

// 13 digits, left-padded with zeros; empty when it is no number.
std::string Gtin13(std::string_view code)
{
    if (code.empty() || code.size() > 13 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    // A 12-digit code gains one zero: "012345678905" becomes "0012345678905", so both ways of
    // writing the same number compare equal.
    return std::string(13 - code.size(), '0') + std::string(code);
}

} // namespace

MusicBrainzReply ReadMusicBrainzReply(std::string_view body, std::string_view discId, int32_t trackCount)
{
    try {
        return Read(body, discId, trackCount);
    } catch (const std::exception &) {
        // Only memory can run out here; the answer is then taken as unreadable.
        return Status(MusicBrainzReplyStatus::NotJson);
    }
}

int32_t PutMcnReleaseFirst(std::vector<MusicBrainzRelease> *releases, std::string_view mcn)
{
    const std::string wanted = Gtin13(mcn);
    // Stops here because releases without a usable barcode also give an empty string and would
    // match.
    if (wanted.empty())
        return -1;
    const auto found =
        std::find_if(releases->begin(), releases->end(),
                     [&](const MusicBrainzRelease &release) { return Gtin13(release.barcode) == wanted; });
    if (found == releases->end())
        return -1;
    // Rotating keeps the other releases in their order: A, B, C with C found becomes C, A, B. If
    // several match, the first one moves.
    std::rotate(releases->begin(), found, found + 1);
    return 0;
}
