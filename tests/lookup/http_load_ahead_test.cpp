// Mapping the HTTP library ahead of the first request: nothing is mapped
// until it is asked for, then it is mapped beside the caller, and a request
// after it runs as any other. A program of its own, so that no other test
// has mapped the library before.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/http.h"
#include "support/cddb_test_server.h"

namespace
{

bool CurlMapped(void)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libcurl") != std::string::npos;
}

TEST(HttpLoadAhead, MapsTheLibraryOnlyWhenAskedAndARequestThenRuns)
{
    testsupport::CddbTestServer server{TW_LOOKUP_FIXTURES "/exact"};
    ASSERT_TRUE(server.Start());
    EXPECT_FALSE(CurlMapped()) << "nothing asked for HTTP yet";

    HttpLoadAhead();
    HttpLoadAhead(); // a second call starts nothing more
    bool mapped = false;
    for (int i = 0; i < 1000 && !(mapped = CurlMapped()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(mapped) << "the library was not mapped beside the caller";

    const HttpResult result =
        HttpGet((server.Url() + "?cmd=cddb+lscat&hello=a+b+c+1&proto=6").c_str(), HttpOptions{});
    EXPECT_EQ(result.status, HttpStatus::Ok) << result.error;
    EXPECT_EQ(result.code, 200);
    server.Stop();
}

} // namespace
