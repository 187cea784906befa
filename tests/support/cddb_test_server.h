// A small CDDB-over-HTTP server for tests, on 127.0.0.1 with a port the
// kernel picks. It answers "cddb query" and "cddb read" from fixture files:
//   <fixtures>/query-<discid>           the whole reply to a query
//   <fixtures>/read-<category>-<discid> the whole reply to a read
// (a missing file gives 202 or 401), and 409 to a request without hello or
// proto. A mode makes it slow, wrong or silent on demand. It serves one
// connection at a time on its own thread; every request target is recorded.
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
    std::string Url() const; // http://127.0.0.1:<port>/~cddb/cddb.cgi

    void SetMode(CddbServerMode mode, int delayMs = 0);
    std::vector<std::string> Requests() const; // request targets, oldest first
    // Each request target is also appended to this file as one line (for
    // scripts); empty: none.
    void SetLogFile(std::string path);

  private:
    void Serve();
    void Answer(int client);

    std::string fixtures_;
    std::string logFile_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<CddbServerMode> mode_{CddbServerMode::Normal};
    std::atomic<int> delayMs_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> silent_; // connections left open unanswered
    std::thread thread_;
};

// "cmd=cddb+query+..." decoded: '+' to blank, %XX to the byte.
std::string DecodeFormField(const std::string &query, const std::string &name);

} // namespace testsupport
