// The MusicBrainz identifier: against libdiscid where it accepts the disc,
// against the published algorithm restated with nettle everywhere, and the
// published check values.
#include <gtest/gtest.h>

#include <cstdio>
#include <discid/discid.h>
#include <nettle/base64.h>
#include <nettle/sha1.h>
#include <random>
#include <string>
#include <vector>

#include "disc/disc_id.h"
#include "disc/musicbrainz_id.h"
#include "disc/toc_table.h"
#include "support/toc_replies.h"

namespace
{

struct Disc {
    const char *name;
    uint8_t first;
    std::vector<uint32_t> starts; // frames, lead-in counted
    uint32_t leadOut;
    bool trailingData = false;
};

// Encodes the disc as a raw READ TOC reply, so the tests go through the same parsing as a real
// reply. The lead-out goes last in the address list, after the track starts.
TOCReply replyOf(const Disc &disc)
{
    std::vector<Msf> addresses;
    for (uint32_t start : disc.starts)
        addresses.push_back(MsfOfFrames(start));
    addresses.push_back(MsfOfFrames(disc.leadOut));
    TOCReply reply =
        MakeReply(disc.first, static_cast<uint8_t>(disc.first + disc.starts.size() - 1), addresses);
    if (disc.trailingData) {
        // Descriptors of 8 bytes follow a 4-byte header, and byte 1 of each holds the control
        // bits, where 0x04 marks data. With 11 tracks the last one's control byte is at 4 + 80 + 1
        // = 85.
        reply[4 + 8 * (disc.starts.size() - 1) + 1] |= 0x04;
        reply[4 + 8 * disc.starts.size() + 1] |= 0x04; // the lead-out follows the data track
    }
    return reply;
}

// The algorithm as published, written out apart from the code under test.
std::string expectedId(const Disc &disc)
{
    size_t audio = disc.starts.size() - (disc.trailingData ? 1 : 0);
    // A trailing data track is left out, and the audio part ends 11400 frames before it starts:
    // 281735 - 11400 = 270335 for the Enhanced CD below.
    const uint32_t leadOut = disc.trailingData ? disc.starts.back() - 11400 : disc.leadOut;
    // The text takes 2 + 2 + 8 + 99 * 8 = 804 characters and a terminator, so 900 is enough.
    char text[900];
    int at = std::snprintf(text, sizeof text, "%02X%02X%08X", disc.first,
                           static_cast<unsigned>(disc.first + audio - 1), leadOut);
    for (int k = 1; k < 100; ++k) {
        // Slots go by track number, not by position: with first track 5, slots 1 to 4 are zero and
        // slot 5 holds starts[0]. Unused slots are still hashed as eight zeros.
        const bool present = k >= disc.first && static_cast<size_t>(k - disc.first) < audio;
        at += std::snprintf(text + at, sizeof text - at, "%08X", present ? disc.starts[k - disc.first] : 0u);
    }
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, static_cast<size_t>(at), reinterpret_cast<const uint8_t *>(text));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, sizeof digest, digest);
    std::string id(BASE64_ENCODE_RAW_LENGTH(sizeof digest), '\0');
    base64_encode_raw(id.data(), sizeof digest, digest);
    // Base64 characters with a special meaning in URLs are swapped. The 20 digest bytes encode to
    // 28 characters with one '=' of padding, which is why the identifiers end in '-'.
    for (char &c : id)
        c = c == '+' ? '.' : c == '/' ? '_' : c == '=' ? '-' : c;
    return id;
}

// libdiscid's identifier, or empty where it refuses the disc.
std::string libdiscidId(const Disc &disc)
{
    // libdiscid wants the lead-out at index 0 and each start at its track number. The trailingData
    // flag is not looked at here, so this oracle suits audio-only discs.
    int offsets[100] = {};
    offsets[0] = static_cast<int>(disc.leadOut);
    for (size_t i = 0; i < disc.starts.size(); ++i)
        offsets[disc.first + i] = static_cast<int>(disc.starts[i]);
    DiscId *handle = discid_new();
    std::string id;
    if (discid_put(handle, disc.first, static_cast<int>(disc.first + disc.starts.size() - 1), offsets))
        id = discid_get_id(handle);
    // The string from discid_get_id belongs to the handle, so it has to be copied into id before
    // this call.
    discid_free(handle);
    return id;
}

// Takes the disc through the reply and the offsets to its identifier. Pass toc to keep the
// intermediate table, as the submission URL test does; otherwise a local one serves.
std::string idOf(const Disc &disc, MusicBrainzToc *toc = nullptr)
{
    MusicBrainzToc local;
    MusicBrainzToc &t = toc != nullptr ? *toc : local;
    const DiscOffsets offsets = DiscOffsetsOf(replyOf(disc));
    EXPECT_EQ(offsets.tracks, static_cast<int32_t>(disc.starts.size()));
    EXPECT_TRUE(MusicBrainzTocOf(offsets, &t));
    return MusicBrainzDiscId(t);
}

const std::vector<uint32_t> kEnhancedStarts = {150,    12767,  40487,  63225,  93410, 118115,
                                               151865, 184340, 215260, 247455, 281735};

TEST(MusicBrainzId, PublishedCheckValues)
{
    const Disc six{"six tracks", 1, {150, 15363, 32314, 46592, 63414, 80489}, 95462};
    EXPECT_EQ(idOf(six), "49HHV7Eb8UKF3aQiNmu1GR8vKTY-");
    EXPECT_EQ(ComputeDiskID(DiscOffsetsOf(replyOf(six))), 0x3404f606u);

    const Disc enhanced{"Enhanced CD", 1, kEnhancedStarts, 333801, true};
    MusicBrainzToc toc;
    EXPECT_EQ(idOf(enhanced, &toc), "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-");
    // The two identifiers treat the data track differently. This one counts all 11 tracks (0Bh)
    // and runs to 333801, so 4450 - 2 = 4448 s (1160h), while the MusicBrainz one uses 10 tracks
    // and 270335.
    EXPECT_EQ(ComputeDiskID(DiscOffsetsOf(replyOf(enhanced))), 0x9e11600bu)
        << "every track, the real lead-out";
    EXPECT_EQ(
        MusicBrainzSubmissionUrl(toc, "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-"),
        "https://musicbrainz.org/cdtoc/attach?id=9AQWqQ0eCCwktwPPrIUIYkUw2Uo-&tracks=10&toc=1+10+270335+150+"
        "12767+40487+63225+93410+118115+151865+184340+215260+247455");
}

TEST(MusicBrainzId, EqualsLibdiscidUpToNinetyMinutesFromTrackOne)
{
    std::mt19937 random(20261220);
    for (int round = 0; round < 200; ++round) {
        const int tracks = 1 + static_cast<int>(random() % 99);
        std::vector<uint32_t> starts;
        uint32_t at = 150 + random() % 200;
        for (int k = 0; k < tracks; ++k) {
            starts.push_back(at);
            at += 150 + random() % (400000 / static_cast<uint32_t>(tracks));
        }
        // 405000 frames are 90 minutes. Many short tracks can add up to more than that, and such a
        // round is skipped. The fixed seed makes each run test the same discs.
        if (at > 405000)
            continue;
        const Disc disc{"generated", 1, starts, at};
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << tracks << " tracks");
        const std::string oracle = libdiscidId(disc);
        // An empty oracle means libdiscid refused the disc, and comparing with it would prove
        // nothing.
        ASSERT_FALSE(oracle.empty());
        EXPECT_EQ(idOf(disc), oracle);
    }
}

TEST(MusicBrainzId, EqualsTheAlgorithmWhereLibdiscidCannotServe)
{
    std::vector<uint32_t> many;
    for (uint32_t k = 0; k < 99; ++k)
        many.push_back(150 + k * 4000);
    std::vector<uint32_t> lateStarts = {150, 16612, 300000};
    const Disc cases[] = {
        {"first track 3", 3, {150, 20000, 40000}, 60000},
        {"first track 5, over 90 minutes", 5, lateStarts, 420000},
        {"99 tracks, over 90 minutes", 1, many, 99 * 4000 + 150 + 3000},
        {"over 90 minutes from track 1", 1, {150, 200000, 400000}, 410000},
        {"Enhanced CD from track 2", 2, kEnhancedStarts, 333801, true},
        {"one audio track and a data track", 1, {150, 30000}, 60000, true},
    };
    for (const Disc &disc : cases) {
        SCOPED_TRACE(disc.name);
        EXPECT_EQ(idOf(disc), expectedId(disc));
    }
}

TEST(MusicBrainzId, ADiscOfOneDataTrackHasNoIdentifier)
{
    const Disc data{"data", 1, {150}, 30000, true};
    MusicBrainzToc toc;
    // Without its data track this disc has no audio track left to identify, and a default
    // DiscOffsets must be refused likewise.
    EXPECT_FALSE(MusicBrainzTocOf(DiscOffsetsOf(replyOf(data)), &toc));
    EXPECT_FALSE(MusicBrainzTocOf(DiscOffsets{}, &toc));
}

} // namespace
