// The option numbers the HTTP service passes to libcurl by hand are the
// library's own: checked against its option table, which names them.
#include <gtest/gtest.h>

#include "platform/curl/curl_library.h"

namespace
{

// The leading part of libcurl's struct curl_easyoption.
struct EasyOption {
    const char *name;
    int id;
};

TEST(HttpLibrary, TheOptionNumbersAreTheLoadedLibrarysOwn)
{
    std::string why;
    const twcurl::Api *curl = twcurl::LoadCurl(&why);
    ASSERT_NE(curl, nullptr) << why;
    if (curl->optionByName == nullptr)
        GTEST_SKIP() << "libcurl before 7.73 has no option table";
    const std::pair<const char *, int> options[] = {
        {"WRITEDATA", twcurl::kOptWriteData},
        {"URL", twcurl::kOptUrl},
        {"ERRORBUFFER", twcurl::kOptErrorBuffer},
        {"USERAGENT", twcurl::kOptUserAgent},
        {"NOPROGRESS", twcurl::kOptNoProgress},
        {"FOLLOWLOCATION", twcurl::kOptFollowLocation},
        {"XFERINFODATA", twcurl::kOptXferInfoData},
        {"MAXREDIRS", twcurl::kOptMaxRedirs},
        {"NOSIGNAL", twcurl::kOptNoSignal},
        {"TIMEOUT_MS", twcurl::kOptTimeoutMs},
        {"CONNECTTIMEOUT_MS", twcurl::kOptConnectTimeoutMs},
        {"PROTOCOLS", twcurl::kOptProtocols},
        {"REDIR_PROTOCOLS", twcurl::kOptRedirProtocols},
        {"WRITEFUNCTION", twcurl::kOptWriteFunction},
        {"XFERINFOFUNCTION", twcurl::kOptXferInfoFunction},
        {"POST", twcurl::kOptPost},
        {"POSTFIELDS", twcurl::kOptPostFields},
        {"POSTFIELDSIZE_LARGE", twcurl::kOptPostFieldSizeLarge},
        {"HTTPHEADER", twcurl::kOptHttpHeader},
    };
    for (const auto &[name, id] : options) {
        const auto *option = static_cast<const EasyOption *>(curl->optionByName(name));
        ASSERT_NE(option, nullptr) << name;
        EXPECT_EQ(option->id, id) << name;
    }
    // Newer libraries also know the text forms of the protocol lists.
    if (const auto *option = static_cast<const EasyOption *>(curl->optionByName("PROTOCOLS_STR"))) {
        EXPECT_EQ(option->id, twcurl::kOptProtocolsStr);
    }
    if (const auto *option = static_cast<const EasyOption *>(curl->optionByName("REDIR_PROTOCOLS_STR"))) {
        EXPECT_EQ(option->id, twcurl::kOptRedirProtocolsStr);
    }
}

// An https:// request may only be redirected to https://, so the hello's
// e-mail address never goes out in clear text; http:// may go either way.
TEST(HttpLibrary, AnHttpsRequestIsNeverRedirectedToPlainHttp)
{
    EXPECT_STREQ(twcurl::RedirectProtocols("https://gnudb.example/~cddb/cddb.cgi"), "https");
    EXPECT_STREQ(twcurl::RedirectProtocols("HTTPS://gnudb.example/"), "https");
    EXPECT_STREQ(twcurl::RedirectProtocols("http://gnudb.example/"), "http,https");
    EXPECT_EQ(twcurl::RedirectProtocolBits("https://gnudb.example/"), twcurl::kProtoHttps);
    EXPECT_EQ(twcurl::RedirectProtocolBits("http://gnudb.example/"),
              twcurl::kProtoHttp | twcurl::kProtoHttps);
}

} // namespace
