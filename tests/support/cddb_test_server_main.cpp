// The test server as a program, for the end-to-end scripts:
//   cddb_test_server FIXTURES PORTFILE LOGFILE [normal|silent|slow [ANSWERLOG [SUBMITREPLY]]]
// writes its port into PORTFILE once it listens, appends every request
// target to LOGFILE (and writes each POST whole to LOGFILE.post<n>) and the
// status line of every reply sent to ANSWERLOG (none when empty), answers
// every submission with SUBMITREPLY when given ("500 Unknown developer
// email"; a line end is added), and serves until it is killed.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "cddb_test_server.h"

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s FIXTURES PORTFILE LOGFILE [normal|silent|slow [ANSWERLOG [SUBMITREPLY]]]\n",
                     argv[0]);
        return 2;
    }
    // Blocked before the server thread starts, so that only sigwait takes them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    testsupport::CddbTestServer server(argv[1]);
    server.SetLogFile(argv[3]);
    if (argc > 5 && argv[5][0] != '\0')
        server.SetAnswerLogFile(argv[5]);
    if (argc > 4 && std::strcmp(argv[4], "silent") == 0)
        server.SetMode(testsupport::CddbServerMode::Silent);
    else if (argc > 4 && std::strcmp(argv[4], "slow") == 0)
        server.SetMode(testsupport::CddbServerMode::Slow, 3000);
    if (argc > 6)
        server.SetSubmitReply(std::string(argv[6]) + "\r\n");
    if (!server.Start()) {
        std::perror("cddb_test_server: cannot listen on 127.0.0.1");
        return 1;
    }
    {
        std::ofstream port(std::string(argv[2]) + ".part");
        port << server.Port() << '\n';
    }
    std::rename((std::string(argv[2]) + ".part").c_str(), argv[2]);
    int received = 0;
    sigwait(&set, &received);
    server.Stop();
    return 0;
}
