// TOC files: "first last leadout offset1 ... offsetN" on the first line that
// is neither empty nor a comment.
#include <charconv>
#include <vector>

#include "platform/virtual/disc_image.h"

namespace
{

// Turns the text of a table of contents into a disc and refuses one whose numbers do not fit
// together. ParseTocText picks the line with FirstDataLine, then eats it from the left with
// NextToken, handing the tokens to ParseNumber. The result is built in a local disc and reaches
// the caller only after CheckDisc has passed it, so a failure leaves *disc untouched and a reason
// in *problem. CheckDisc looks at the finished disc alone, not at the text.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next whitespace-separated token of the line, or an empty view at its end.
std::string_view NextToken(std::string_view &line)
{
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    // The token is a view into the caller's text, not a copy. With "  1 12" start is 2 and end 3:
    // the token is "1" and the line becomes " 12" for the next call.
    std::string_view token = line.substr(start, end - start);
    line.remove_prefix(end);
    return token;
}

bool ParseNumber(std::string_view token, uint32_t *value)
{
    if (token.empty())
        return false;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), *value);
    // The whole token must be digits that fit 32 bits: "150x" stops before the end, "-1" has no
    // digits where they must start, and 4294967296 is out of range.
    return ec == std::errc() && end == token.data() + token.size();
}

std::string_view FirstDataLine(std::string_view text)
{
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; then the rest of the text is used up, which ends the
        // loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#')
            continue;
        // Holds at least one non-blank character, so an empty result can only mean that no such
        // line exists.
        return line;
    }
    return {};
}

} // namespace

bool ParseTocText(std::string_view text, VirtualDisc *disc, std::string *problem)
{
    std::string_view line = FirstDataLine(text);
    if (line.empty()) {
        *problem = "no table of contents line (expected \"first last leadout offset...\")";
        return false;
    }
    uint32_t first = 0, last = 0, leadOut = 0;
    // || runs left to right, so the tokens are taken in order; a missing one comes back empty and
    // ParseNumber refuses it.
    if (!ParseNumber(NextToken(line), &first) || !ParseNumber(NextToken(line), &last) ||
        !ParseNumber(NextToken(line), &leadOut)) {
        *problem = "the table of contents line does not start with three numbers (first last leadout)";
        return false;
    }
    // Must come before the casts to uint8_t, where 300 would turn into 44, and before the count,
    // where last below first would wrap around.
    if (first < 1 || first > 99 || last < first || last > 99) {
        *problem = "track numbers " + std::to_string(first) + " to " + std::to_string(last) +
                   " are not a range within 1 to 99";
        return false;
    }
    VirtualDisc result;
    result.firstTrack = static_cast<uint8_t>(first);
    result.lastTrack = static_cast<uint8_t>(last);
    result.leadOut = leadOut;
    const uint32_t count = last - first + 1;
    for (;;) {
        std::string_view token = NextToken(line);
        if (token.empty())
            break;
        uint32_t offset = 0;
        if (!ParseNumber(token, &offset)) {
            *problem = "track offset '" + std::string(token) + "' is not a number";
            return false;
        }
        result.trackStarts.push_back(offset);
        // Keeps the control list as long as the start list, since both are indexed by track.
        result.trackControl.push_back(0);
    }
    if (result.trackStarts.size() != count) {
        *problem = "tracks " + std::to_string(first) + " to " + std::to_string(last) + " need " +
                   std::to_string(count) + " offsets, the line has " +
                   std::to_string(result.trackStarts.size());
        return false;
    }
    if (!CheckDisc(result, problem))
        return false;
    *disc = std::move(result);
    return true;
}

bool CheckDisc(const VirtualDisc &disc, std::string *problem)
{
    const size_t count = disc.trackStarts.size();
    // Once this passes there is at least one track, so the accesses to index 0 and count - 1 below
    // are valid.
    if (disc.firstTrack < 1 || disc.lastTrack > 99 || disc.lastTrack < disc.firstTrack ||
        count != static_cast<size_t>(disc.lastTrack - disc.firstTrack + 1) ||
        disc.trackControl.size() != count) {
        *problem = "the disc needs between 1 and 99 tracks numbered within 1 to 99";
        return false;
    }
    // Addresses count the lead-in, so no track can start inside it.
    if (disc.trackStarts[0] < 150) {
        *problem = "track " + std::to_string(disc.firstTrack) + " starts at " +
                   std::to_string(disc.trackStarts[0]) + ", inside the 150-frame lead-in";
        return false;
    }
    // Equal starts are refused too. With the first start at 150 or later, this keeps the rest out
    // of the lead-in as well.
    for (size_t i = 1; i < count; ++i) {
        if (disc.trackStarts[i] <= disc.trackStarts[i - 1]) {
            *problem = "track " + std::to_string(disc.firstTrack + i) + " does not start after track " +
                       std::to_string(disc.firstTrack + i - 1);
            return false;
        }
    }
    if (disc.leadOut <= disc.trackStarts[count - 1]) {
        *problem = "the lead-out " + std::to_string(disc.leadOut) +
                   " does not lie after the last track's start " +
                   std::to_string(disc.trackStarts[count - 1]);
        return false;
    }
    // The lead-out is the highest address by now, so this one test bounds the starts too. The
    // minutes must fit one byte in an MSF address: 255:59:74 is frame 1151999.
    if (disc.leadOut > kMaxDiscFrames) {
        *problem = "the lead-out " + std::to_string(disc.leadOut) + " lies beyond 255:59:74";
        return false;
    }
    return true;
}
