// A small CDDB-over-HTTP server for tests, on 127.0.0.1 with a port the
// kernel picks. It answers "cddb query" and "cddb read" from fixture files:
//   <fixtures>/query-<discid>           the whole reply to a query
//   <fixtures>/read-<category>-<discid> the whole reply to a read
// (a missing file gives 202 or 401), and 409 to a request without hello or
// proto. It also plays submit.cgi: a POST to /~cddb/submit.cgi is judged by
// its headers as the real one judges them (500 a required header missing,
// 501 one invalid, else 200), or answered with a set reply. A mode makes it
// slow, wrong or silent on demand. It serves one connection at a time on its
// own thread; every request is recorded.
// It also plays the MusicBrainz web service: GET /ws/2/discid/<id>?... is
// answered from <fixtures>/mb-<id>, a first line "<HTTP status> [<delay
// ms>]" and then the body (no file: the service's 404); the log file line of
// such a request carries its User-Agent after the target.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{

enum class CddbServerMode {
    Normal,
    Slow,         // waits delayMs before each answer
    Silent,       // accepts, reads the request, never answers
    WrongCode,    // a reply code CDDB does not have
    Oversize,     // a 210 list longer than 1 MiB
    NoLineEnd,    // a reply whose line never ends
    RedirectLoop, // 302 to itself, for ever
    WrongDiscid,  // reads answer with an entry of another disc
    RedirectAway, // 302 to the address SetRedirectTarget named
    NotHttp,      // a bare CDDB line without an HTTP status line (HTTP/0.9)
};

// One request as it arrived.
struct RecordedRequest {
    std::string method; // GET, POST
    std::string target;
    std::string head; // the request line and the header lines, CR LF ended
    std::string body;
    // The value of the first header of that name (case ignored), blanks
    // around it dropped; empty when there is none.
    std::string Header(const std::string &name) const;
    bool HasHeader(const std::string &name) const;
};

class CddbTestServer
{
  public:
    explicit CddbTestServer(std::string fixtures);
    ~CddbTestServer();
    CddbTestServer(const CddbTestServer &) = delete;
    CddbTestServer &operator=(const CddbTestServer &) = delete;

    bool Start(); // false when no socket could be bound
    void Stop();
    uint16_t Port() const { return port_; }
    std::string Url() const;       // http://127.0.0.1:<port>/~cddb/cddb.cgi
    std::string SubmitUrl() const; // http://127.0.0.1:<port>/~cddb/submit.cgi

    void SetMode(CddbServerMode mode, int delayMs = 0);
    std::vector<std::string> Requests() const; // request targets, oldest first
    std::vector<RecordedRequest> Recorded() const;
    // The reply every submission gets, in place of the server's own verdict
    // ("500 Unknown developer email\r\n"); empty: the verdict.
    void SetSubmitReply(std::string reply);
    // Where RedirectAway sends every request.
    void SetRedirectTarget(std::string location);
    // Each request target is also appended to this file as one line, and a
    // POST's whole request is written to "<path>.post<n>" (n from 1), for
    // scripts; empty: none.
    void SetLogFile(std::string path);
    // The status line of each reply is appended to this file once the whole
    // reply is sent (for scripts that wait for an answer); empty: none.
    void SetAnswerLogFile(std::string path);

  private:
    void Serve();
    void Answer(int client);
    std::string Submission(const RecordedRequest &request) const;
    void Send(int client, const std::string &reply);
    void AnswerMusicBrainz(int client, const std::string &id);

    std::string fixtures_;
    std::string logFile_;
    std::string answerLogFile_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<CddbServerMode> mode_{CddbServerMode::Normal};
    std::atomic<int> delayMs_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::string submitReply_;
    std::string redirectTarget_;
    std::vector<int> silent_; // connections left open unanswered
    std::thread thread_;
};

// "cmd=cddb+query+..." decoded: '+' to blank, %XX to the byte.
std::string DecodeFormField(const std::string &query, const std::string &name);

} // namespace testsupport
