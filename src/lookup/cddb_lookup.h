// The online lookup: the disc just read, asked of the configured CDDB server
// over HTTP, one command per request. The companion runs it on its own
// thread (CddbQuery, CddbRead); the window starts one step at a time and
// polls it from its event loop, so it keeps answering.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_info.h"
#include "lookup/cddb_protocol.h"

struct CddbSettings {
    std::string server; // the cgi URL
    std::string email;  // user@host, sent in the hello
    int32_t timeoutMs = 10000;
};

// The configured values (CDDBSERVER, CDDBEMAIL, CDDBTIMEOUT).
CddbSettings CddbConfiguredSettings(void);

// "gnudb.gnudb.org" from "http://gnudb.gnudb.org/~cddb/cddb.cgi": short enough for a message.
std::string CddbServerName(const std::string &url);

enum class CddbOutcome { Matches, NoMatch, Entry, Failed, Cancelled };

struct CddbResult {
    CddbOutcome outcome = CddbOutcome::Failed;
    bool exact = false;
    std::vector<CddbMatch> matches; // Matches
    std::string entry;              // Entry: the entry text, UTF-8
    std::string message;            // NoMatch and Failed: what to tell the user
};

// The query command for a disc of identifier id and these offsets, and for
// the disc in DiscInfo.
std::string CddbQueryForDisc(uint32_t id, const DiscOffsets &offsets);
std::string CddbQueryForDisc(void);
// The request URL for a command; empty with the reason in *message when the
// address or the server cannot be used.
std::string CddbUrl(const CddbSettings &settings, const std::string &command, std::string *message);

CddbResult CddbQuery(const CddbSettings &settings);
CddbResult CddbRead(const CddbSettings &settings, const CddbMatch &match);

// One step at a time for the window: false with *result filled when the
// step could not start.
bool CddbStartQuery(const CddbSettings &settings, CddbResult *result);
bool CddbStartRead(const CddbSettings &settings, const CddbMatch &match, CddbResult *result);
// True once the running step has ended, with its result.
bool CddbPoll(CddbResult *result);
bool CddbRunning(void);
// Stops the running step at once; nothing of it arrives later.
void CddbCancel(void);
