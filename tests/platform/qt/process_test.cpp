// How the windowing library opens in a fresh process: without a display it
// refuses with one line on standard error instead of letting Qt abort, and
// without fonts the gadget font is missing.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace
{

// Starts the probe program once per table row in a changed environment, and compares how it ended
// with what the row expects. A row names the variables to set or unset, an optional argument, the
// exit code, and whether standard error must hold exactly one line. Each row runs in a process of
// its own, so a failed start of Qt cannot disturb the test program or the next row.
struct Start {
    const char *name;
    std::vector<std::pair<const char *, const char *>> set; // value null: unset
    const char *argument;
    int exitCode;
    bool oneErrorLine;
};

class ProbeProcess : public ::testing::TestWithParam<Start>
{
};

TEST_P(ProbeProcess, ExitsAsExpected)
{
    const Start &s = GetParam();
    // The child inherits everything the row does not mention. A null value removes a variable,
    // which differs from setting it to an empty string.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[key, value] : s.set) {
        if (value == nullptr)
            env.remove(QString::fromLatin1(key));
        else
            env.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    }
    QProcess probe;
    probe.setProcessEnvironment(env);
    QStringList arguments;
    if (s.argument != nullptr)
        arguments << QString::fromLatin1(s.argument);
    probe.start(QStringLiteral(TW_QT_PROBE), arguments);
    // Waits at most 30 seconds, and stops here on a timeout because there is no exit code to judge
    // yet.
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
    // An abort inside Qt would show up here as a crash exit, apart from a wrong exit code.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(probe.exitCode(), s.exitCode) << err.toStdString();
    if (s.oneErrorLine) {
        // One newline in total, and that at the very end, means one complete line and nothing
        // after it.
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.endsWith(QLatin1Char('\n')));
    }
}

// Exit 4 needs a successful connection first, so both font rows use the offscreen platform. The
// row names become test names and must stay unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Display, ProbeProcess,
    ::testing::Values(
        Start{"offscreen_connects", {{"QT_QPA_PLATFORM", "offscreen"}}, nullptr, 0, false},
        Start{"xcb_without_display", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", nullptr}}, nullptr, 3, true},
        Start{"xcb_with_an_unreachable_display",
              {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":4711"}},
              nullptr,
              3,
              true},
        Start{"default_platform_without_display",
              {{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
              nullptr,
              3,
              true},
        Start{"platform_without_a_plugin", {{"QT_QPA_PLATFORM", "nosuchplatform"}}, nullptr, 3, true},
        Start{"gadget_font_installed", {{"QT_QPA_PLATFORM", "offscreen"}}, "font", 0, false},
        Start{"gadget_font_missing",
              {{"QT_QPA_PLATFORM", "offscreen"}, {"FONTCONFIG_FILE", TW_EMPTY_FONTS_DIR "/empty-fonts.conf"}},
              "font",
              4,
              false}),
    [](const ::testing::TestParamInfo<Start> &p) { return std::string(p.param.name); });

} // namespace
