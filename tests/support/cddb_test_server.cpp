// The test server's sockets: a listener on 127.0.0.1, one connection at a
// time, answers built from fixture files or the mode's fault.
#include "cddb_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport
{

namespace
{

// Runs a small HTTP server on a background thread and lets a test script what it answers. Start
// binds the listener and launches Serve, which accepts a connection and hands it to Answer; that
// reads the request, records it, then builds a reply from its path and the current mode. Test
// threads steer the server through atomics for mode, delay and stopping, and through strings and a
// request list guarded by mutex_. A pipe sits beside the socket in the polls, so that Stop can
// interrupt a wait and join the thread.
constexpr size_t kMaxRequest = 2 * 1024 * 1024;

// send may take only part of the data, so the loop resumes at the first unsent byte. MSG_NOSIGNAL
// turns a peer that has hung up into an error return; without it SIGPIPE could end the whole test
// process.
bool sendAll(int fd, const std::string &data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Each line in extraHeaders must bring its own CR LF, because Content-Length follows it directly.
std::string response(int status, const std::string &reason, const std::string &body,
                     const std::string &extraHeaders = "")
{
    std::ostringstream out;
    out << "HTTP/1.0 " << status << ' ' << reason << "\r\n"
        << "Content-Type: text/plain; charset=UTF-8\r\n"
        << extraHeaders << "Content-Length: " << body.size() << "\r\n"
        << "Connection: close\r\n\r\n"
        << body;
    return out.str();
}

// Binary mode keeps the fixture's CR LF bytes as they are. *text is left untouched when the file
// cannot be opened.
bool readFile(const std::string &path, std::string *text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        result.push_back(word);
    return result;
}

// Only ASCII letters change and the length stays the same, so an offset found in the lowered copy
// is also valid in the original.
std::string lowerCase(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The header line of that name, from after its colon; npos when none.
size_t headerValue(const std::string &head, const std::string &name)
{
    const std::string lowered = lowerCase(head);
    // The leading CR LF ties the match to the start of a line: the request line is never taken for
    // a header, and a name does not match the tail of a longer one.
    const std::string wanted = "\r\n" + lowerCase(name) + ":";
    const size_t at = lowered.find(wanted);
    return at == std::string::npos ? std::string::npos : at + wanted.size();
}

bool isHexId(const std::string &id)
{
    return id.size() == 8 && id.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

constexpr const char *kMusicBrainzPath = "/ws/2/discid/";

constexpr const char *kCategories[] = {"blues", "classical", "country", "data", "folk",      "jazz",
                                       "misc",  "newage",    "reggae",  "rock", "soundtrack"};

} // namespace

std::string RecordedRequest::Header(const std::string &name) const
{
    const size_t start = headerValue(head, name);
    if (start == std::string::npos)
        return "";
    // Relies on head keeping the CR LF of its last header line, which Answer sees to.
    std::string value = head.substr(start, head.find("\r\n", start) - start);
    value.erase(0, value.find_first_not_of(" \t"));
    // For a value of blanks only, the line above has already emptied it; npos + 1 then wraps to 0
    // and this erase does nothing.
    value.erase(value.find_last_not_of(" \t") + 1);
    return value;
}

bool RecordedRequest::HasHeader(const std::string &name) const
{
    return headerValue(head, name) != std::string::npos;
}

// Returns the first field of that name, so "cmd=cddb+query+a30c950c&proto=6" gives "cddb query
// a30c950c" for cmd. An absent field and an empty one both give "".
std::string DecodeFormField(const std::string &query, const std::string &name)
{
    size_t start = 0;
    // start may equal the size, which makes one last empty field; the step past end then ends the
    // loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string field = query.substr(start, end - start);
        if (field.rfind(name + "=", 0) == 0) {
            std::string value;
            for (size_t i = name.size() + 1; i < field.size(); ++i) {
                // Each character is decoded once, so "%2B" yields a plus sign that is not turned
                // into a blank. A '%' with fewer than two characters after it is kept as it
                // stands.
                if (field[i] == '+') {
                    value.push_back(' ');
                } else if (field[i] == '%' && i + 2 < field.size()) {
                    value.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    value.push_back(field[i]);
                }
            }
            return value;
        }
        start = end + 1;
    }
    return "";
}

CddbTestServer::CddbTestServer(std::string fixtures) : fixtures_(std::move(fixtures)) {}

CddbTestServer::~CddbTestServer()
{
    Stop();
}

bool CddbTestServer::Start()
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below reads the choice back into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The pipe comes last in the chain, so on any failure the listener is the only descriptor to
    // close.
    if (bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        pipe2(wake_, O_CLOEXEC) != 0) {
        close(listener_);
        listener_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    // Started last because Serve uses listener_ and wake_ at once. The socket is already
    // listening, so clients can connect as soon as Start returns.
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void CddbTestServer::Stop()
{
    // Makes Stop harmless when the server never started or has been stopped before, as when the
    // destructor follows an explicit Stop.
    if (!thread_.joinable())
        return;
    stopping_ = true;
    const char byte = 0;
    // Nobody reads this byte, so the pipe stays readable and each later poll on it returns at once
    // too, wherever the thread is waiting.
    [[maybe_unused]] ssize_t ignored = write(wake_[1], &byte, 1);
    thread_.join();
    // Only after the join: until then the server thread may add to silent_ and poll these
    // descriptors.
    for (int fd : silent_)
        close(fd);
    silent_.clear();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    listener_ = wake_[0] = wake_[1] = -1;
}

std::string CddbTestServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/~cddb/cddb.cgi";
}

std::string CddbTestServer::SubmitUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/~cddb/submit.cgi";
}

void CddbTestServer::SetMode(CddbServerMode mode, int delayMs)
{
    mode_ = mode;
    delayMs_ = delayMs;
}

std::vector<std::string> CddbTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> targets;
    for (const RecordedRequest &request : requests_)
        targets.push_back(request.target);
    return targets;
}

std::vector<RecordedRequest> CddbTestServer::Recorded() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void CddbTestServer::SetSubmitReply(std::string reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    submitReply_ = std::move(reply);
}

// The verdict of submit.cgi on the headers: the entry itself is judged
// later, by e-mail.
std::string CddbTestServer::Submission(const RecordedRequest &request) const
{
    {
        // The lock covers only the copy of the set reply. The caller must not hold mutex_, which
        // is not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!submitReply_.empty())
            return submitReply_;
    }
    // Presence is checked before content, so a missing header gives 500 and a present but empty
    // one reaches the 501 checks. Charset is optional and therefore not listed.
    for (const char *name : {"Category", "Discid", "User-Email", "Submit-Mode", "Content-Length"})
        if (!request.HasHeader(name))
            return "500 Missing required header information.\r\n";
    const std::string category = request.Header("Category");
    const std::string discid = request.Header("Discid");
    const std::string mode = request.Header("Submit-Mode");
    const std::string charset = lowerCase(request.Header("Charset"));
    bool known = false;
    for (const char *name : kCategories)
        known = known || category == name;
    // The line must follow a newline, so a DISCID on the very first line of the body does not
    // count.
    const size_t discidLine = request.body.find("\nDISCID=");
    // The search for the line's end starts one past discidLine, which is itself a newline. The id
    // may stand anywhere in the line, so "DISCID=0badd15c,a30c950c" accepts either one.
    const bool inEntry =
        discidLine != std::string::npos &&
        lowerCase(request.body.substr(discidLine, request.body.find('\n', discidLine + 1) - discidLine))
                .find(lowerCase(discid)) != std::string::npos;
    // isHexId also rules out an empty Discid, which the substring search would find in any DISCID
    // line. Content-Length is compared as text with the bytes received, so a body cut short is
    // refused.
    if (!known || !isHexId(discid) || !inEntry || (mode != "test" && mode != "submit") ||
        (!charset.empty() && charset != "utf-8" && charset != "iso-8859-1") ||
        request.Header("Content-Length") != std::to_string(request.body.size()) ||
        request.Header("User-Email").find('@') == std::string::npos)
        return "501 Invalid header information.\r\n";
    return "200 OK, submission has been sent.\r\n";
}

void CddbTestServer::SetLogFile(std::string path)
{
    logFile_ = std::move(path);
}

void CddbTestServer::SetAnswerLogFile(std::string path)
{
    answerLogFile_ = std::move(path);
}

void CddbTestServer::SetRedirectTarget(std::string location)
{
    std::lock_guard<std::mutex> lock(mutex_);
    redirectTarget_ = std::move(location);
}

// Takes over client and closes it. The log line is written after the close and holds the reply up
// to its first CR LF. mutex_ must not be held by the caller, since logging locks it.
void CddbTestServer::Send(int client, const std::string &reply)
{
    sendAll(client, reply);
    close(client);
    if (answerLogFile_.empty())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::ofstream log(answerLogFile_, std::ios::app);
    log << reply.substr(0, reply.find("\r\n")) << '\n';
}

void CddbTestServer::Serve()
{
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // An interrupted poll lands here; the loop tests stopping_ again and waits anew.
        if (poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listener, so stopping wins over a connection that is already
        // queued.
        if (fds[1].revents != 0)
            break;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            Answer(client);
    }
}

// Owns client from here on: each path closes it, passes it to a method that does, or parks it in
// silent_.
void CddbTestServer::Answer(int client)
{
    // The request head, up to the blank line; a client that sends nothing
    // for 5 s is dropped.
    std::string head;
    char buffer[4096];
    // The whole head is searched after each read because the blank line may be split between two
    // of them. The 5 s limit applies to each wait, not to the request as a whole.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequest) {
        pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, 5000) <= 0 || fds[1].revents != 0) {
            close(client);
            return;
        }
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            close(client);
            return;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    // The body after the head, as long as Content-Length says.
    RecordedRequest request;
    const size_t headEnd = head.find("\r\n\r\n");
    // Reached when the size limit ended the loop before a blank line came.
    if (headEnd == std::string::npos) {
        close(client);
        return;
    }
    // The +2 keeps the last line's CR LF for Header, the +4 skips the blank line. For "GET /
    // HTTP/1.0" alone headEnd is 14, head has 16 bytes and the body starts at 18. Body bytes that
    // arrived with the head are kept.
    request.head = head.substr(0, headEnd + 2);
    request.body = head.substr(headEnd + 4);
    // A missing or non-numeric length reads as 0, so no body is awaited; a huge one is capped at 2
    // MiB.
    const size_t wanted =
        std::min<size_t>(std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10), kMaxRequest);
    // Such a client holds its body back until it sees this interim reply, so without it both sides
    // would wait.
    if (lowerCase(request.Header("Expect")) == "100-continue")
        sendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
    while (request.body.size() < wanted) {
        pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A stalled or closed body does not drop the request; what arrived is recorded and
        // answered.
        if (poll(fds, 2, 5000) <= 0 || fds[1].revents != 0)
            break;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    const std::vector<std::string> parts = words(request.head.substr(0, request.head.find("\r\n")));
    request.method = parts.size() >= 1 ? parts[0] : "";
    request.target = parts.size() >= 2 ? parts[1] : "";
    const std::string target = request.target;
    {
        // Recorded before any reply goes out, so a test that has its answer also finds the
        // request. The block ends the lock before Submission and Send, which take it themselves.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        if (!logFile_.empty()) {
            std::ofstream log(logFile_, std::ios::app);
            log << target;
            if (target.rfind(kMusicBrainzPath, 0) == 0)
                log << " User-Agent: " << request.Header("User-Agent");
            log << '\n';
            if (request.method == "POST") {
                // The current request is already in the list and counts itself, so the first POST
                // is written to ".post1".
                size_t posts = 0;
                for (const RecordedRequest &earlier : requests_)
                    posts += earlier.method == "POST" ? 1 : 0;
                std::ofstream whole(logFile_ + ".post" + std::to_string(posts), std::ios::binary);
                whole << request.head << "\r\n" << request.body;
            }
        }
    }

    // Read once, so a SetMode during the answer cannot mix two modes in one reply.
    const CddbServerMode mode = mode_;
    if (mode == CddbServerMode::Silent) {
        // Kept open so that the client sees neither data nor a close until Stop.
        silent_.push_back(client);
        return;
    }
    if (mode == CddbServerMode::Slow) {
        pollfd wake = {wake_[0], POLLIN, 0};
        // A sleep that Stop can cut short; the normal answer follows.
        poll(&wake, 1, delayMs_);
    }

    const size_t mark = target.find('?');
    // RedirectLoop is left out so that a submission reaches the redirect in the switch below.
    if (request.method == "POST" && target.substr(0, mark) == "/~cddb/submit.cgi" &&
        mode != CddbServerMode::RedirectLoop) {
        sendAll(client, response(200, "OK", Submission(request)));
        close(client);
        return;
    }
    // The other modes' faults answer the web service's requests too.
    if (target.rfind(kMusicBrainzPath, 0) == 0 &&
        (mode == CddbServerMode::Normal || mode == CddbServerMode::Slow)) {
        // Passes only the id: "/ws/2/discid/abc?fmt=json" gives "abc".
        AnswerMusicBrainz(client, target.substr(0, mark).substr(std::string(kMusicBrainzPath).size()));
        return;
    }
    const std::string query = mark == std::string::npos ? "" : target.substr(mark + 1);
    const std::vector<std::string> command = words(DecodeFormField(query, "cmd"));
    const std::vector<std::string> hello = words(DecodeFormField(query, "hello"));
    std::string body;
    switch (mode) {
    case CddbServerMode::WrongCode:
        body = "666 The answer to a question nobody asked\r\n";
        break;
    case CddbServerMode::Oversize:
        body = "210 Found exact matches, list follows (until terminating `.')\r\n";
        // Runs until the body exceeds 1,049,600 bytes, 1 KiB above 1 MiB.
        while (body.size() <= (1u << 20) + 1024)
            body +=
                "rock a30c950c The Sample Players / A very long list of the same entry again and again\r\n";
        body += ".\r\n";
        break;
    case CddbServerMode::NoLineEnd:
        body = "200 rock a30c950c The Sample Players / Twelve Little Pieces";
        break;
    case CddbServerMode::RedirectLoop:
        // target still has its query, so following the redirect repeats the same request.
        Send(client, response(302, "Found", "", "Location: " + target + "\r\n"));
        return;
    case CddbServerMode::RedirectAway: {
        std::string location;
        {
            // Copied in its own scope because Send may lock mutex_ again.
            std::lock_guard<std::mutex> lock(mutex_);
            location = redirectTarget_;
        }
        Send(client, response(302, "Found", "", "Location: " + location + "\r\n"));
        return;
    }
    case CddbServerMode::NotHttp:
        Send(client, "200 rock a30c950c The Sample Players / Twelve Little Pieces\r\n");
        return;
    default:
        // Normal, Slow and WrongDiscid come here. The handshake is checked first, so even an
        // unknown command gets 409 without it; hello must decode to exactly four words.
        if (hello.size() != 4 || DecodeFormField(query, "proto").empty()) {
            body = "409 No handshake\r\n";
        } else if (command.size() >= 3 && command[0] == "cddb" && command[1] == "query") {
            if (!readFile(fixtures_ + "/query-" + command[2], &body))
                body = "202 No match for disc ID " + command[2] + ".\r\n";
        } else if (command.size() == 4 && command[0] == "cddb" && command[1] == "read") {
            // Only reads are falsified. The 210 line echoes the requested category and id, so the
            // mismatch shows only in the entry's DISCID line.
            if (mode == CddbServerMode::WrongDiscid)
                body = "210 " + command[2] + " " + command[3] +
                       " CD database entry follows (until terminating `.')\r\n"
                       "# xmcd\r\nDISCID=0badd15c\r\nDTITLE=Someone Else / Another Disc\r\n.\r\n";
            else if (!readFile(fixtures_ + "/read-" + command[2] + "-" + command[3], &body))
                body = "401 " + command[2] + " " + command[3] + " No such CD entry in database.\r\n";
        } else {
            body = "500 Unrecognized command.\r\n";
        }
        break;
    }
    // CDDB errors also travel under HTTP 200; their code is in the body's first line.
    Send(client, response(200, "OK", body));
}

// "<fixtures>/mb-<id>": a first line "<status> [<delay ms>]", then the
// body; no such file is the service's 404.
void CddbTestServer::AnswerMusicBrainz(int client, const std::string &id)
{
    std::string fixture;
    // An id with a slash gets the 404 too, since it would name a path below or outside the fixture
    // directory.
    if (id.find('/') != std::string::npos || !readFile(fixtures_ + "/mb-" + id, &fixture)) {
        Send(client, response(404, "Not Found",
                              "{\"error\": \"Not Found\", \"help\": \"For usage, please see: "
                              "https://musicbrainz.org/development/mmd\"}"));
        return;
    }
    const size_t lineEnd = fixture.find('\n');
    const std::vector<std::string> first = words(fixture.substr(0, lineEnd));
    const std::string body = lineEnd == std::string::npos ? "" : fixture.substr(lineEnd + 1);
    // An empty first line means 200. With "503 200" on it, the reply is a 503 after 200 ms.
    const int status = first.empty() ? 200 : std::atoi(first[0].c_str());
    if (first.size() > 1) {
        pollfd wake = {wake_[0], POLLIN, 0};
        // Comes on top of the delay that Slow has already made, and Stop can cut it short as well.
        poll(&wake, 1, std::atoi(first[1].c_str()));
    }
    const char *reason = status == 200   ? "OK"
                         : status == 400 ? "Bad Request"
                         : status == 503 ? "Service Unavailable"
                                         : "Error";
    Send(client, response(status, reason, body));
}

} // namespace testsupport
