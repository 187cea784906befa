// Reading a disc in.
#include "disc/read_disc.h"

#include <array>
#include <cstdio>
#include <string>

#include "disc/cd_text.h"
#include "disc/disc_codes.h"
#include "disc/disc_id.h"
#include "disc/disc_info.h"
#include "disc/toc_table.h"
#include "drive/drive_commands.h"
#include "drive/drive_diagnostics.h"
#include "platform/dos.h"

namespace
{

// The descriptors a reply announces (n tracks and the lead-out) must all
// have arrived; what a short reply leaves out would otherwise be read from
// the zeros below, or worse, from the previous disc.
bool ReplyComplete(const TOCReply &reply, uint32_t received)
{
    const int32_t first = reply[2];
    const int32_t last = reply[3];
    const int64_t needed = kTOCHeaderSize + static_cast<int64_t>(last - first + 2) * kTOCDescriptorSize;
    if (last < first || received >= needed)
        return true; // the table step judges the header itself
    std::fprintf(stderr,
                 "READ TOC reply rejected: the drive delivered %u bytes, fewer than its %d tracks need\n",
                 static_cast<unsigned>(received), static_cast<int>(last - first + 1));
    return false;
}

} // namespace

int32_t read_TOC(void)
{
    discInfo.TOCBuf.fill(0);
    uint32_t received = 0;
    if (scsiRead_TOC(discInfo.TOCBuf.data(), kTOCBufSize, &received) != 0) {
        PrintDiagnostics();
        return 0;
    }
    // The table step checks the reply first and leaves the tables alone
    // when it rejects it; that counts as a failed read.
    if (!ReplyComplete(discInfo.TOCBuf, received))
        return 0;
    return read_TOC_table(discInfo.TOCBuf, discInfo);
}

void ReadDiscText(int32_t tracks)
{
    // A run that has read no text yet has none to empty.
    if (tracks <= 0 && !LastDiscTextMade())
        return;
    // Emptied in place: building and moving in a fresh record of a hundred
    // strings costs more than the read of a disc without text.
    DiscText &text = LastDiscText();
    text.present = false;
    text.performer.clear();
    text.title.clear();
    for (std::string &title : text.trackTitles)
        title.clear();
    for (std::string &performer : text.trackPerformers)
        performer.clear();
    for (auto &kind : text.others)
        for (std::string &other : kind)
            other.clear();
    if (tracks <= 0)
        return;
    // Never cleared as a whole: a read fills only what the drive delivers,
    // and most discs have no text, so only the pages it writes are touched.
    static std::array<uint8_t, kCdTextReplyMax> reply;
    const uint32_t received = ReadCDText(reply.data(), kCdTextReplyMax);
    if (received > 0)
        text = DecodeCdText(reply.data(), received);
    // A disc image whose text no CD-TEXT code could carry gives it directly.
    ImageText image;
    if (ReadImageText(&image))
        TakeImageText(text, image, discInfo.offsets.firstTrack);
}

int32_t generateCDInformation(const char * /*deviceName*/, int32_t /*unit*/, ReadText text)
{
    ForgetDiscCodes(); // asked for only when something shows or uses them
    if (testUnitReady() != 0) {
        Eject_SCSI(1);
        Delay(kLoadWaitTicks);
    }
    const int32_t n = read_TOC();
    // A failed read leaves the last disc's tables, but never its identifier.
    discInfo.outputDiskID = n > 0 ? ComputeDiskID(discInfo.offsets) : 0;
    ReadDiscText(text == ReadText::Yes ? n : 0);
    ReleaseSectorBuffer();
    return 0;
}
