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

struct DiscInfo {
    int32_t numberOfTracks;
    std::array<TrackTime, kTrackTableSize> trackInfo; // per track, its length
    std::array<uint32_t, kTrackTableSize>
        trackOffsets;         // [0] = 150; [k] = whole seconds of length k, in frames
    uint32_t totalDiskLength; // whole seconds
    uint32_t outputDiskID;
    TOCReply TOCBuf; // raw READ TOC reply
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
