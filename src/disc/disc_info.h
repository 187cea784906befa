// The last disc read in: its table of contents reply and the tables made from it.
#pragma once
#include <array>
#include <cstdint>

#include "drive/drive_commands.h"

inline constexpr int32_t kMaxTracks = 99;
inline constexpr int32_t kTrackTableSize = 100;
inline constexpr uint32_t kFramesPerSecond = 75;
inline constexpr uint32_t kLeadInFrames = 150;

struct TrackTime {
    uint8_t minutes;
    uint8_t seconds;
    uint8_t frames;
};

// The raw READ TOC reply.
using TOCReply = std::array<uint8_t, kTOCBufSize>;

// Where every track and the lead-out start, made once from a checked reply;
// the identifiers, the lookup's query and the written entry all read them.
struct DiscOffsets {
    int32_t firstTrack = 0; // the number of the first track
    int32_t tracks = 0;     // 0 when no usable reply was read
    // [k]: where track k (0-based) starts, [tracks]: the lead-out; frames
    // counted from 00:00:00, so the first audio track usually starts at 150.
    std::array<uint32_t, kTrackTableSize> start{};
    std::array<bool, kTrackTableSize> data{}; // the track holds data, not audio
};

// The lead-out's address in frames; 0 without tracks.
inline constexpr uint32_t LeadOutFrames(const DiscOffsets &offsets)
{
    return offsets.tracks > 0 && offsets.tracks < kTrackTableSize ? offsets.start[offsets.tracks] : 0;
}

struct DiscInfo {
    int32_t numberOfTracks;
    std::array<TrackTime, kTrackTableSize> trackInfo; // per track, its length
    std::array<uint32_t, kTrackTableSize>
        trackOffsets;         // [0] = 150; [k] = whole seconds of length k, in frames
    uint32_t totalDiskLength; // whole seconds
    uint32_t outputDiskID;
    DiscOffsets offsets; // of the last reply read_TOC_table accepted
    TOCReply TOCBuf;     // raw READ TOC reply
};

// One instance for the whole run; zero at start-up but trackOffsets[0] = 150.
extern DiscInfo discInfo;

// Resets discInfo to its start-up state (tests).
void ResetDiscInfo(void);

// A time of minutes, seconds and frames as frames: (M x 60 + S) x 75 + F.
inline constexpr uint32_t FramesOf(uint32_t minutes, uint32_t seconds, uint32_t frames)
{
    return (minutes * 60 + seconds) * kFramesPerSecond + frames;
}
inline constexpr uint32_t FramesOf(const TrackTime &time)
{
    return FramesOf(time.minutes, time.seconds, time.frames);
}

// A number of frames as whole minutes, the seconds and the frames left over.
struct FrameSplit {
    uint32_t minutes;
    uint32_t seconds;
    uint32_t frames;
};
inline constexpr FrameSplit SplitFrames(uint32_t frames)
{
    const uint32_t minutes = frames / (60 * kFramesPerSecond);
    const uint32_t seconds = frames / kFramesPerSecond - minutes * 60;
    return {minutes, seconds, frames - (minutes * 60 + seconds) * kFramesPerSecond};
}
