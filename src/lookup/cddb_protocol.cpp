// Requests and replies of the CDDB protocol. A reply is a first line
// "<code> <text>"; a second code digit of 1 means lines follow up to a
// line ".". Lines end in LF or CR LF.
#include "lookup/cddb_protocol.h"

#include <cstdio>

#include "common/utf8_text.h"

namespace
{

// The reply split into lines; false when the last one has no end.
bool SplitLines(std::string_view text, std::vector<std::string_view> *lines)
{
    // The views point into text, which must outlive them. Empty text gives no lines and still
    // returns true; ReplyLines deals with that case.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return false;
        std::string_view line = text.substr(start, end - start);
        // Taking off one "\r" makes both line endings look alike, so that the comparison with "."
        // in ListLines works for either.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}

// Three digits and a blank are skipped. A line with nothing after them gives an empty view, which
// ParseMatch then refuses.
std::string_view AfterCode(std::string_view line)
{
    return line.size() > 4 ? line.substr(4) : std::string_view();
}

// "<category> <discid> <dtitle>"; false when a part is missing.
bool ParseMatch(std::string_view line, CddbMatch *match)
{
    // In "rock 940aac0d Artist / Title" the blanks are at 4 and 13, so the category is 0 to 3, the
    // identifier 5 to 12 and the title everything from 14, blanks included. Two blanks in a row
    // would leave the identifier empty and are refused; *match is written only on success.
    const size_t first = line.find(' ');
    if (first == std::string_view::npos || first == 0)
        return false;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || second == first + 1)
        return false;
    match->category = std::string(line.substr(0, first));
    match->discid = std::string(line.substr(first + 1, second - first - 1));
    match->title = std::string(line.substr(second + 1));
    return true;
}

// The lines after the first up to ".", in *body; false when "." is missing.
bool ListLines(const std::vector<std::string_view> &lines, std::vector<std::string_view> *body)
{
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == ".")
            return true;
        body->push_back(lines[i]);
    }
    return false;
}

CddbReply Failure(CddbReplyKind kind, std::string_view text)
{
    CddbReply reply;
    reply.kind = kind;
    reply.text = std::string(text);
    return reply;
}

// A status line whose code the reply may not have: 4xx and 5xx are the
// server's refusals (the text says why), anything else a wrong answer.
CddbReply UnexpectedCode(int code, std::string_view line)
{
    // The -1 of a line without a code falls outside the range and so becomes WrongCode, as does a
    // valid 2xx code that does not belong to the command.
    return Failure(code >= 400 && code <= 599 ? CddbReplyKind::Refused : CddbReplyKind::WrongCode, line);
}

// A reply's lines, the status line first; false with the failure when a
// line has no end or there is no line at all.
bool ReplyLines(std::string_view text, std::vector<std::string_view> *lines, CddbReply *failure)
{
    // A single unfinished line spoils the whole reply, since it may have been cut off in transit.
    // The failure quotes the first line; without any "\n" the find gives npos and the whole text
    // is quoted.
    if (!SplitLines(text, lines)) {
        *failure = Failure(CddbReplyKind::NoLineEnd, text.substr(0, text.find('\n')));
        return false;
    }
    // Callers read lines[0] without a test and rely on this check.
    if (lines->empty()) {
        *failure = Failure(CddbReplyKind::WrongCode, "");
        return false;
    }
    return true;
}

void AppendEscaped(std::string *out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Unsigned, because a negative char would give an index outside kHex. Byte 0xC3 gives 12 and
    // 3, thus "%C3". A literal "+" becomes "%2B" and so stays distinct from a blank.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out->push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out->push_back('+');
        } else {
            out->push_back('%');
            out->push_back(kHex[c >> 4]);
            out->push_back(kHex[c & 15]);
        }
    }
}

} // namespace

int CddbReplyCode(std::string_view line)
{
    // The code must stand alone: "200" and "200 text" pass, "2000" gives -1.
    if (line.size() < 3 || (line.size() > 3 && line[3] != ' '))
        return -1;
    int code = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

std::string CddbQueryCommand(unsigned discid, const std::vector<unsigned> &offsets, unsigned seconds)
{
    char number[16];
    // Eight digits with leading zeros, the form in which ParseCddbReadReply later expects the
    // identifier.
    std::snprintf(number, sizeof number, "%08x", discid);
    std::string command = "cddb query ";
    command += number;
    // The track count comes from the list itself, so the two cannot disagree. Offsets 150 and
    // 20000 with 300 seconds give "2 150 20000 300" after the identifier.
    command += ' ' + std::to_string(offsets.size());
    for (unsigned offset : offsets)
        command += ' ' + std::to_string(offset);
    command += ' ' + std::to_string(seconds);
    return command;
}

std::string CddbReadCommand(const CddbMatch &match)
{
    return "cddb read " + match.category + " " + match.discid;
}

bool CddbSplitAddress(std::string_view email, std::string *user, std::string *host)
{
    // The last "@" divides, so "a@b@c" gives user "a@b" and host "c".
    const size_t at = email.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= email.size())
        return false;
    // Control characters are refused along with the blank, which matters because a submission puts
    // the address on a header line. The cast keeps bytes from 0x80 up from counting as negative
    // and being refused too.
    for (char c : email)
        if (static_cast<unsigned char>(c) <= ' ')
            return false;
    *user = std::string(email.substr(0, at));
    *host = std::string(email.substr(at + 1));
    return true;
}

std::string CddbRequestUrl(std::string_view server, std::string_view command, std::string_view user,
                           std::string_view host, std::string_view version)
{
    std::string url(server);
    // A server address that already has a query gets the command as a further parameter. The
    // address itself is appended unescaped.
    url += server.find('?') == std::string_view::npos ? "?cmd=" : "&cmd=";
    AppendEscaped(&url, command);
    url += "&hello=";
    AppendEscaped(&url, user);
    // A bare "+" separates the hello fields. It cannot be confused with one inside a field, which
    // AppendEscaped has turned into "%2B".
    url += '+';
    AppendEscaped(&url, host);
    url += "+Trackwright+";
    AppendEscaped(&url, version);
    url += "&proto=6";
    return url;
}

std::string CddbDecodeText(std::string_view body)
{
    // The choice is made for the whole body: one invalid sequence makes every byte count as
    // ISO-8859-1.
    if (IsValidUtf8(body))
        return std::string(body);
    std::string text;
    // Each byte becomes at most two, so this never has to grow.
    text.reserve(body.size() * 2);
    for (unsigned char c : body) {
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            // ISO-8859-1 bytes equal their code points, and those from 0x80 to 0xFF take two bytes
            // in UTF-8: 0xE9 becomes 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

CddbReply ParseCddbQueryReply(std::string_view text)
{
    std::vector<std::string_view> lines;
    if (CddbReply failure; !ReplyLines(text, &lines, &failure))
        return failure;
    const int code = CddbReplyCode(lines[0]);
    CddbReply reply;
    reply.text = std::string(lines[0]);
    switch (code) {
    // The single match stands on the status line itself, after the code.
    case 200: {
        CddbMatch match;
        if (!ParseMatch(AfterCode(lines[0]), &match))
            return Failure(CddbReplyKind::WrongCode, lines[0]);
        reply.kind = CddbReplyKind::Matches;
        reply.exact = true;
        reply.matches.push_back(std::move(match));
        return reply;
    }
    // Both codes bring a list and differ only in exact. One malformed line rejects the whole reply
    // and is quoted as the reason.
    case 210:
    case 211: {
        std::vector<std::string_view> body;
        if (!ListLines(lines, &body))
            return Failure(CddbReplyKind::NoLineEnd, lines[0]);
        for (std::string_view line : body) {
            CddbMatch match;
            if (!ParseMatch(line, &match))
                return Failure(CddbReplyKind::WrongCode, line);
            reply.matches.push_back(std::move(match));
        }
        // A "." straight after the status line gives an empty list, which is reported as NoLineEnd
        // so that Matches always comes with at least one match.
        if (reply.matches.empty())
            return Failure(CddbReplyKind::NoLineEnd, lines[0]);
        reply.kind = CddbReplyKind::Matches;
        reply.exact = code == 210;
        return reply;
    }
    case 202:
        reply.kind = CddbReplyKind::NoMatch;
        return reply;
    default:
        return UnexpectedCode(code, lines[0]);
    }
}

CddbReply ParseCddbReadReply(std::string_view text, std::string_view expectedDiscid)
{
    std::vector<std::string_view> lines;
    if (CddbReply failure; !ReplyLines(text, &lines, &failure))
        return failure;
    const int code = CddbReplyCode(lines[0]);
    // Only 210 brings an entry; any other code, even a successful one such as 200, is a failure
    // here.
    if (code != 210)
        return UnexpectedCode(code, lines[0]);
    std::vector<std::string_view> body;
    if (!ListLines(lines, &body))
        return Failure(CddbReplyKind::NoLineEnd, lines[0]);

    // DISCID may be a comma-separated list and may continue on further
    // lines, which join with nothing between.
    std::string ids;
    // "DISCID=aa,b" followed by "DISCID=c" gives "aa,bc", so the list can be split only after all
    // the lines are joined.
    for (std::string_view line : body)
        if (line.starts_with("DISCID="))
            ids += line.substr(7);
    bool found = false;
    size_t start = 0;
    while (!found && start <= ids.size()) {
        size_t end = ids.find(',', start);
        if (end == std::string::npos)
            end = ids.size();
        std::string_view id = std::string_view(ids).substr(start, end - start);
        while (!id.empty() && id.front() == ' ')
            id.remove_prefix(1);
        while (!id.empty() && id.back() == ' ')
            id.remove_suffix(1);
        found = id.size() == expectedDiscid.size();
        // Setting bit 0x20 turns "A" (0x41) into "a" (0x61) and leaves digits as they are.
        // expectedDiscid is not folded, so an upper-case letter in it would never match.
        for (size_t i = 0; found && i < id.size(); ++i)
            found = (id[i] | 0x20) == expectedDiscid[i];
        // After the last identifier end is ids.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    if (!found)
        return Failure(CddbReplyKind::DiscMismatch, ids.empty() ? "-" : ids);

    CddbReply reply;
    reply.kind = CddbReplyKind::Entry;
    reply.text = std::string(lines[0]);
    // The entry leaves out the status line and the final ".", and every line ends in "\n" even
    // when the server sent CR LF.
    for (std::string_view line : body) {
        reply.entry.append(line);
        reply.entry.push_back('\n');
    }
    return reply;
}
