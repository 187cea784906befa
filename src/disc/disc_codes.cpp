// The disc's catalogue number and ISRCs: asked of the drive on demand,
// checked, kept until the next read.
#include "disc/disc_codes.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "config/config.h"
#include "drive/drive_commands.h"

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The codes of the disc read in last, once asked.
std::optional<DiscCodes> readDiscCodes;

} // namespace

bool ValidMcn(std::string_view text)
{
    if (text.size() != 13 || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    // All zeros sum to 0 and would pass the check digit test below, so they are refused here.
    if (text.find_first_not_of('0') == std::string_view::npos)
        return false;
    int sum = 0;
    // Even indexes weigh 1 and odd ones 3, the check digit included, so a good number sums to a
    // multiple of 10: 0000000000017 gives 1 x 3 + 7 x 1 = 10.
    for (size_t i = 0; i < text.size(); ++i)
        sum += (text[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return sum % 10 == 0;
}

std::string CheckedIsrc(std::string_view text)
{
    std::string code;
    for (char c : text)
        if (c != '-' && c != ' ' && c != '\t')
            code += c;
    if (code.size() != 12)
        return {};
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Lower-case letters fail. US-ABC-12-34567 arrives here as USABC1234567 and passes: US,
        // then ABC, then seven digits.
        const bool fits = i < 2 ? IsUpper(c) : i < 5 ? IsUpper(c) || IsDigit(c) : IsDigit(c);
        if (!fits)
            return {};
    }
    return code;
}

void DropRepeatedIsrcs(std::vector<std::string> &isrcs)
{
    std::vector<std::string> repeated;
    // The repeated codes are gathered before any is cleared; clearing them on the way would leave
    // the last copy with nothing to match, and it would stay.
    for (size_t i = 0; i < isrcs.size(); ++i)
        if (!isrcs[i].empty() && std::find(isrcs.begin() + static_cast<std::ptrdiff_t>(i) + 1, isrcs.end(),
                                           isrcs[i]) != isrcs.end())
            repeated.push_back(isrcs[i]);
    for (std::string &isrc : isrcs)
        if (std::find(repeated.begin(), repeated.end(), isrc) != repeated.end())
            isrc.clear();
}

DiscCodes ReadDiscCodesFromDrive(const DiscOffsets &offsets, uint32_t budgetMs)
{
    DiscCodes codes;
    const int32_t tracks = std::clamp<int32_t>(offsets.tracks, 0, kMaxTracks);
    // Sized before the first command, so that every early end still leaves one entry per track,
    // empty where nothing was read.
    codes.isrcs.resize(static_cast<size_t>(tracks));
    if (tracks == 0)
        return codes;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const SubChannelCode mcn = ReadSubChannelCode(SubChannelCodeKind::CatalogNumber, 0);
    if (!mcn.answered)
        return codes;
    if (mcn.valid && ValidMcn(mcn.text))
        codes.mcn = mcn.text;
    for (int32_t k = 0; k < tracks; ++k) {
        if (offsets.data[static_cast<size_t>(k)])
            continue;
        // Checked only between commands: one already under way can run past the budget.
        if (Clock::now() - start >= std::chrono::milliseconds(budgetMs))
            break;
        const int32_t number = offsets.firstTrack + k;
        const SubChannelCode isrc =
            ReadSubChannelCode(SubChannelCodeKind::Isrc, static_cast<uint8_t>(number));
        if (!isrc.answered || !isrc.valid)
            break; // refused, or a track without one: the rest are not worth the wait
        // A code that was reported but is malformed leaves its entry empty, and the asking goes on
        // with the next track.
        codes.isrcs[static_cast<size_t>(k)] = CheckedIsrc(isrc.text);
    }
    DropRepeatedIsrcs(codes.isrcs);
    return codes;
}

const DiscCodes &CodesOfReadDisc(void)
{
    if (!readDiscCodes) {
        // Empty codes are stored too, so a call without a disc settles the answer until
        // ForgetDiscCodes. The returned reference is good only until then as well.
        if (discInfo.outputDiskID == 0 || !TTReadIds)
            readDiscCodes.emplace();
        else
            readDiscCodes = ReadDiscCodesFromDrive(discInfo.offsets, kDiscCodesBudgetMs);
    }
    return *readDiscCodes;
}

void ForgetDiscCodes(void)
{
    readDiscCodes.reset();
}
