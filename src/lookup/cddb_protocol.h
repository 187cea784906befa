// The CDDB protocol over HTTP, level 6: the request URL of a command and the
// meaning of the server's replies. Pure text work, no network.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct CddbMatch {
    std::string category; // the server's category: rock, jazz, ...
    std::string discid;
    std::string title; // the DTITLE: "artist / title"
};

enum class CddbReplyKind {
    Matches,      // query: one or more matches
    NoMatch,      // query: 202
    Entry,        // read: the entry text
    Refused,      // 4xx or 5xx: text holds the server's own line
    WrongCode,    // no CDDB reply code, or one that does not fit the command
    NoLineEnd,    // a line without its end, or a list without its "."
    DiscMismatch, // read: the entry's DISCID is not the disc asked for
};

struct CddbReply {
    CddbReplyKind kind = CddbReplyKind::WrongCode;
    bool exact = false;             // query: 200 or 210
    std::vector<CddbMatch> matches; // query
    std::string entry;              // read: the entry's lines, each ended by "\n"
    std::string text;               // the server's first line, or the DISCID found
};

// "cddb query <discid> <ntrks> <offset 1> ... <offset N> <seconds>".
std::string CddbQueryCommand(unsigned discid, const std::vector<unsigned> &offsets, unsigned seconds);
std::string CddbReadCommand(const CddbMatch &match);

// Splits "user@host" at the last "@"; false when either side is empty or
// holds a blank.
bool CddbSplitAddress(std::string_view email, std::string *user, std::string *host);

// <server>?cmd=<command>&hello=<user>+<host>+Trackwright+<version>&proto=6,
// each field escaped, blanks as "+".
std::string CddbRequestUrl(std::string_view server, std::string_view command, std::string_view user,
                           std::string_view host, std::string_view version);

// The code of a reply's first line ("200 ..."); -1 when it starts with none.
int CddbReplyCode(std::string_view line);

// Level 6 is UTF-8; a reply that is not valid UTF-8 is read as ISO-8859-1.
std::string CddbDecodeText(std::string_view body);

CddbReply ParseCddbQueryReply(std::string_view text);
// expectedDiscid in 8 lower-case hex digits.
CddbReply ParseCddbReadReply(std::string_view text, std::string_view expectedDiscid);
