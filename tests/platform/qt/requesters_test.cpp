// Requesters: the easy requester's buttons and numbering, the responder, and
// the file, font and screen-mode requesters set up from tag lists.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

#include "platform/asl.h"
#include "support/qt_fixture.h"

namespace
{

using Requesters = QtWindowing;

// Runs the check on the modal dialog as soon as it is up.
void whenModal(std::function<void(QWidget *)> check)
{
    // Call this before the request, which blocks: the zero timer fires once the dialog's own event
    // loop runs. The check is copied into the timer, but what it captures by reference must live
    // until the request returns. The check must also close the dialog, or the request keeps
    // waiting.
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        check(modal);
    });
}

TEST_F(Requesters, ResponderAnswersAndRecords)
{
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    EasyStruct easy{sizeof(EasyStruct),
                    0,
                    "User Sanity Check:",
                    "Have you saved?",
                    "CONTINUE!|Quit Program!",
                    nullptr,
                    nullptr};
    // Answers are queued and used up in order, so the first request gets 0 and the second 1.
    SeamAnswerEasy(0);
    SeamAnswerEasy(1);
    EXPECT_EQ(EasyRequest(w, &easy, nullptr), 0);
    EXPECT_EQ(EasyRequest(w, &easy, nullptr), 1);
    // The queue is empty by now. In strict mode the third request returns 0 without an answer, and
    // no dialog needs closing.
    SeamSetResponderStrict(true);
    EXPECT_EQ(EasyRequest(w, &easy, nullptr), 0) << "strict and unanswered: the rightmost";
    // The unanswered request is recorded as well, which makes three.
    ASSERT_EQ(SeamRequests().size(), 3u);
    // Refers into the record list, so it must not be used after the reset below empties that list.
    const SeamRequest &r = SeamRequests()[0];
    EXPECT_EQ(r.kind, SeamRequestKind::Easy);
    EXPECT_EQ(r.window, w);
    EXPECT_EQ(r.title, "User Sanity Check:");
    EXPECT_EQ(r.body, "Have you saved?");
    EXPECT_EQ(r.buttons, "CONTINUE!|Quit Program!");
    SeamResetWindowing();
    EXPECT_TRUE(SeamRequests().empty());
}

// One way of closing the dialog and the number it must give. A key other than 0 wins, and clicked
// is then ignored. Buttons count from 1 at the left, except that the rightmost is 0:
// "YES|MAYBE|NO" gives 1, 2 and 0, and a lone button gives 0.
struct Press {
    const char *name;
    const char *buttons;
    int key;     // a key for the dialog, or 0
    int clicked; // else the button to click, from the left
    int32_t result;
};

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class EasyButtons : public QtWindowing, public ::testing::WithParamInterface<Press>
{
};

TEST_P(EasyButtons, RawNumbering)
{
    const Press &p = GetParam();
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    // The percent sign and the angle brackets would show any formatting or escaping of the body,
    // which has to reach the label unchanged.
    EasyStruct easy{sizeof(EasyStruct), 0, "Title", "100% <b>plain</b>", p.buttons, nullptr, nullptr};
    QStringList labels;
    QString body;
    // Labels and body are copied out before the key or click, because that closes the dialog and
    // its widgets may not be there afterwards.
    whenModal([&](QWidget *dialog) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            labels << b->text();
        body = dialog->findChild<QLabel *>()->text();
        if (p.key != 0) {
            QTest::keyClick(dialog, static_cast<Qt::Key>(p.key));
        } else {
            // Uses the same child order as the label loop, and the comparison with the button
            // string after the request confirms that this order is left to right.
            dialog->findChildren<QPushButton *>().at(p.clicked)->click();
        }
    });
    EXPECT_EQ(EasyRequest(w, &easy, nullptr), p.result);
    EXPECT_EQ(labels.join(QLatin1Char('|')), QString::fromLatin1(p.buttons)) << "left to right as given";
    EXPECT_EQ(body, QStringLiteral("100% <b>plain</b>"));
}

INSTANTIATE_TEST_SUITE_P(Easy, EasyButtons,
                         ::testing::Values(Press{"return_is_leftmost", "YES|MAYBE|NO", Qt::Key_Return, 0, 1},
                                           Press{"escape_is_rightmost", "YES|MAYBE|NO", Qt::Key_Escape, 0, 0},
                                           Press{"middle", "YES|MAYBE|NO", 0, 1, 2},
                                           Press{"rightmost", "YES|MAYBE|NO", 0, 2, 0},
                                           Press{"leftmost_of_two", "CONTINUE|ABORT", 0, 0, 1},
                                           Press{"only_button", "OKAY", Qt::Key_Return, 0, 0}),
                         [](const ::testing::TestParamInfo<Press> &p) { return std::string(p.param.name); });

// Needs no window, since the translation works on strings alone.
TEST(AslPatterns, TranslateToNameFilters)
{
    struct Case {
        const char *name;
        const char *pattern;
        const char *filter;
    };
    // Alternatives are multiplied out into separate filters: in "(a|b(c|d))x" the branch a gives
    // ax, and b followed by c or d gives bcx and bdx. What a name filter cannot express becomes
    // wider: a negation shows everything, and the repeated b in "a#bc" turns into a star that also
    // lets "axc" through. A quoted wildcard goes into brackets so that it matches only itself.
    const std::array cases = {
        Case{"every_file", "#?", "*"},
        Case{"none_given", "", "*"},
        Case{"suffix", "#?.info", "*.info"},
        Case{"one_character", "track?.cue", "track?.cue"},
        Case{"alternatives", "#?.(cue|toc)", "*.cue *.toc"},
        Case{"nested_alternatives", "(a|b(c|d))x", "ax bcx bdx"},
        Case{"negation_shows_all", "~(#?.info)", "*"},
        Case{"quoted_wildcard", "what'?", "what[?]"},
        Case{"repeat_of_a_letter", "a#bc", "a*c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(twqt::NameFilterFromPattern(c.pattern).toStdString(), c.filter);
    }
    // A null pattern counts as no pattern and shows every file.
    EXPECT_EQ(twqt::NameFilterFromPattern(nullptr).toStdString(), "*");
}

// Gives each test a file requester with a full set of tags and an owner window. The tests then run
// it through queued answers or through the real dialog.
class FileRequests : public QtWindowing
{
  protected:
    void SetUp() override
    {
        QtWindowing::SetUp();
        owner_ = openPlain(0);
        ASSERT_NE(owner_, nullptr);
        // The tag below carries only a pointer to this text. Keeping the string in a member,
        // unchanged after this point, makes the pointer good for as long as the requester exists.
        drawer_ = dir_.path().toStdString();
        const TagItem tags[] = {{ASLFR_Window, reinterpret_cast<uintptr_t>(owner_)},
                                {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Save the entry as")},
                                {ASLFR_PositiveText, reinterpret_cast<uintptr_t>("SAVE")},
                                {ASLFR_NegativeText, reinterpret_cast<uintptr_t>("CANCEL")},
                                {ASLFR_InitialDrawer, reinterpret_cast<uintptr_t>(drawer_.c_str())},
                                {ASLFR_InitialFile, reinterpret_cast<uintptr_t>("13029403")},
                                {ASLFR_InitialPattern, reinterpret_cast<uintptr_t>("#?")},
                                {ASLFR_Flags1, FRF_DOSAVEMODE},
                                {ASLFR_Flags2, FRF_REJECTICONS},
                                {TAG_DONE, 0}};
        request_ = static_cast<FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
        ASSERT_NE(request_, nullptr);
    }
    void TearDown() override
    {
        // The requester goes before the base's tear-down, as it was set up with a window opened
        // through that base. It is still null if the set-up stopped early.
        FreeAslRequest(request_);
        QtWindowing::TearDown();
    }
    QTemporaryDir dir_;
    std::string drawer_;
    Window *owner_ = nullptr;
    FileRequester *request_ = nullptr;
};

TEST_F(FileRequests, ResponderAnswersDrawerAndFileApart)
{
    SeamAnswerFile(true, "/music/db/jazz", "13029403");
    ASSERT_TRUE(AslRequest(request_, nullptr));
    EXPECT_STREQ(request_->fr_Drawer, "/music/db/jazz");
    EXPECT_STREQ(request_->fr_File, "13029403");
    // An answer of false is a cancel, so drawer and file may be null.
    SeamAnswerFile(false, nullptr, nullptr);
    EXPECT_FALSE(AslRequest(request_, nullptr));
    SeamSetResponderStrict(true);
    EXPECT_FALSE(AslRequest(request_, nullptr)) << "strict and unanswered: a cancel";

    ASSERT_EQ(SeamRequests().size(), 3u);
    const SeamRequest &r = SeamRequests()[0];
    EXPECT_EQ(r.kind, SeamRequestKind::File);
    EXPECT_EQ(r.window, owner_);
    EXPECT_EQ(r.title, "Save the entry as");
    EXPECT_EQ(r.positive, "SAVE");
    EXPECT_EQ(r.negative, "CANCEL");
    // The record holds what the requester was set up with, not what was answered: the drawer is
    // the temporary directory, although the answer was "/music/db/jazz".
    EXPECT_EQ(r.drawer, dir_.path().toStdString());
    EXPECT_EQ(r.file, "13029403");
    EXPECT_EQ(r.pattern, "#?");
    EXPECT_TRUE(r.rejectIcons);
}

TEST_F(FileRequests, RequestTagsOverrideForOneRequest)
{
    SeamAnswerFile(true, "/d", "f");
    SeamAnswerFile(true, "/d", "f");
    // Tags given to AslRequest count for that call only. The second request passes none and must
    // show the title from the allocation again.
    const TagItem retitle[] = {{ASLFR_TitleText, reinterpret_cast<uintptr_t>("Other")}, {TAG_DONE, 0}};
    AslRequest(request_, retitle);
    AslRequest(request_, nullptr);
    ASSERT_EQ(SeamRequests().size(), 2u);
    EXPECT_EQ(SeamRequests()[0].title, "Other");
    EXPECT_EQ(SeamRequests()[1].title, "Save the entry as");
}

TEST_F(FileRequests, QtsOwnDialogIsSetUpFromTheTags)
{
    // Opening for writing creates the files, one plain and one with the icon suffix, so the drawer
    // is not empty when the dialog shows it.
    QFile(dir_.filePath(QStringLiteral("entry"))).open(QIODevice::WriteOnly);
    QFile(dir_.filePath(QStringLiteral("entry.info"))).open(QIODevice::WriteOnly);
    QString accept, reject, title;
    QStringList filters;
    bool iconsHidden = false;
    // No answer is queued and strict mode is off, so the request opens a real dialog, and
    // everything checked later is copied out while it is up.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The proxy model and the selection made below depend on Qt's own widget dialog; a native
        // one does not support a proxy model.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        accept = dialog->labelText(QFileDialog::Accept);
        reject = dialog->labelText(QFileDialog::Reject);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // The presence of a proxy model stands for the hiding of icon files; the list of visible
        // files is not examined.
        iconsHidden = dialog->proxyModel() != nullptr;
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
        dialog->selectFile(QStringLiteral("chosen"));
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(AslRequest(request_, nullptr));
    EXPECT_EQ(accept, QStringLiteral("SAVE"));
    EXPECT_EQ(reject, QStringLiteral("CANCEL"));
    EXPECT_EQ(title, QStringLiteral("Save the entry as"));
    EXPECT_EQ(filters.size(), 1) << "#? shows every file";
    // The pattern "#?" translates to "*", and a Qt name filter carries its wildcards in brackets
    // at the end.
    EXPECT_TRUE(filters.value(0).endsWith(QLatin1String("(*)")))
        << filters.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(iconsHidden);
    EXPECT_EQ(QDir(QString::fromUtf8(request_->fr_Drawer)).canonicalPath(),
              QDir(dir_.path()).canonicalPath());
    EXPECT_STREQ(request_->fr_File, "chosen");
}

TEST_F(Requesters, FontAndScreenModeAnswersFillTheirRecords)
{
    const TagItem none[] = {{TAG_DONE, 0}};
    auto *font = static_cast<FontRequester *>(AllocAslRequest(ASL_FontRequest, none));
    auto *mode = static_cast<ScreenModeRequester *>(AllocAslRequest(ASL_ScreenModeRequest, none));
    ASSERT_TRUE(font && mode);
    SeamAnswerFont(true, "DejaVu Sans Bold.font", 14, FSF_BOLD, FPF_DISKFONT);
    ASSERT_TRUE(AslRequest(font, nullptr));
    EXPECT_STREQ(font->fo_Attr.ta_Name, "DejaVu Sans Bold.font");
    EXPECT_EQ(font->fo_Attr.ta_YSize, 14);
    EXPECT_EQ(font->fo_Attr.ta_Style, FSF_BOLD);
    SeamAnswerScreenMode(true, 3);
    ASSERT_TRUE(AslRequest(mode, nullptr));
    EXPECT_EQ(mode->sm_DisplayID, 3u);
    // A cancelled request must not pass on the 3 from its answer or keep the 3 from the request
    // before; the field reads 0 afterwards.
    SeamAnswerScreenMode(false, 3);
    EXPECT_FALSE(AslRequest(mode, nullptr));
    EXPECT_EQ(mode->sm_DisplayID, 0u);
    // One font request and two screen-mode requests, the cancelled one included.
    ASSERT_EQ(SeamRequests().size(), 3u);
    EXPECT_EQ(SeamRequests()[0].kind, SeamRequestKind::Font);
    EXPECT_EQ(SeamRequests()[1].kind, SeamRequestKind::ScreenMode);
    FreeAslRequest(font);
    FreeAslRequest(mode);
    // A request type that is not known gives null, and running a null requester counts as a
    // cancel.
    EXPECT_EQ(AllocAslRequest(7, none), nullptr);
    EXPECT_FALSE(AslRequest(nullptr, nullptr));
}

} // namespace

namespace
{

// A 5000-character device name once made a box far wider than the screen,
// its button out of reach. Such lines are shortened in the middle; a long
// title too.
TEST_F(Requesters, NeverWiderThanTheScreen)
{
    Window *w = openPlain(0);
    ASSERT_NE(w, nullptr);
    const std::string device = "/dev/" + std::string(5000, 'x') + "-end";
    const std::string body = "Could NOT open '" + device + "' device, unit = 0!\nshort line";
    const std::string title = "Title " + std::string(3000, 't');
    EasyStruct easy{sizeof(EasyStruct), 0, title.c_str(), body.c_str(), "OKAY", nullptr, nullptr};
    int boxWidth = 0, screenWidth = 0;
    QString shown;
    bool buttonOnScreen = false;
    whenModal([&](QWidget *dialog) {
        screenWidth = dialog->screen()->availableGeometry().width();
        boxWidth = dialog->frameGeometry().width();
        shown = dialog->findChild<QLabel *>()->text();
        QPushButton *button = dialog->findChild<QPushButton *>();
        // The point at x = width lies one pixel past the button, so 1 is taken off before the
        // check: a button 80 wide starting at 100 ends at 179, not 180.
        const QPoint right = button->mapToGlobal(QPoint(button->width(), 0));
        buttonOnScreen = dialog->screen()->availableGeometry().contains(right - QPoint(1, 0));
        // The click comes last because it closes the dialog that the lines above measure.
        button->click();
    });
    EXPECT_EQ(EasyRequest(w, &easy, nullptr), 0);
    // Without this, a check that never ran would leave both widths at 0 and the next comparison
    // would pass.
    EXPECT_GT(screenWidth, 0);
    EXPECT_LE(boxWidth, screenWidth);
    EXPECT_TRUE(buttonOnScreen);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    // The line break in the body must survive the shortening, and the assert guards the two
    // indexes used below.
    ASSERT_EQ(lines.size(), 2);
    // Both ends of the long line have to stay readable, with the ellipsis character U+2026 in
    // place of the middle.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Could NOT open '/dev/xxx"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("-end' device, unit = 0!"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << "shortened in the middle";
    // Lines are shortened one by one, so a line that fits stays as it was.
    EXPECT_EQ(lines[1], QStringLiteral("short line"));
}

} // namespace
