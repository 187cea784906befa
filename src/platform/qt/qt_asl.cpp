// asl requesters: Qt's own file dialog, its font dialog, and a list of the
// available screens, each set up from the program's tag lists. The responder
// answers them in tests.
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QSortFilterProxyModel>

#include <climits>
#include <map>
#include <string>

#include "platform/dos.h"
#include "platform/qt/qt_private.h"
#include "platform/test_seams.h"

namespace
{

// Ten groups of two would already give 1024 alternatives. The limit is tested on entry to expand,
// before anything is appended.
constexpr size_t kMaxAlternatives = 64; // "(a|b)(c|d)..." grows fast

// Options gathered from the tags of AllocAslRequest and AslRequest.
struct Options {
    Window *window = nullptr;
    // Copies of the tag texts, so the caller's strings need not outlive the call that passed them.
    std::string title, positive, negative, drawer, file, pattern, fontName;
    uint32_t flags1 = 0; // FRF_DOSAVEMODE, FRF_DOPATTERNS
    uint32_t flags2 = 0; // FRF_REJECTICONS
    // -1 means not given. FileDialog uses the position only when both edges are 0 or more, and the
    // size only when both lengths are above 0.
    int left = -1, top = -1, width = -1, height = -1;
    uint16_t fontSize = 0;
};

// One record serves the three requester types, and the program holds the address of just one
// member. The records point back to this object and into its strings, so it must not be copied or
// moved while in use.
struct Request {
    uint32_t type = ASL_FileRequest;
    Options options;
    FileRequester file{};
    FontRequester font{};
    ScreenModeRequester mode{};
    // These own the characters that fr_Drawer, fr_File and ta_Name point to after a request has
    // run. Changing one of them means setting its pointer again.
    std::string resultDrawer, resultFile, resultFont;
    void *handle() // what the program holds: the record of its type
    {
        // The answer depends on type, so type must be set before the first call and stay fixed:
        // the same address is the key in requests.
        if (type == ASL_FontRequest)
            return &font;
        if (type == ASL_ScreenModeRequest)
            return &mode;
        return &file;
    }
};

// Module state: the requests the program holds, by the pointer it holds.
std::map<void *, Request *> requests;

void text(std::string *out, Tag tag, const TagItem *tags)
{
    // An absent tag leaves *out as it was, which lets earlier settings survive. A tag that is
    // present with data 0 empties the string.
    if (const TagItem *t = FindTagItem(tag, tags))
        *out = t->ti_Data != 0 ? reinterpret_cast<const char *>(t->ti_Data) : "";
}

void number(int *out, Tag tag, const TagItem *tags)
{
    // Narrowing to 32 signed bits first keeps negative values whole: data of 0xFFFFFFFF becomes
    // -1, not a large positive number.
    if (const TagItem *t = FindTagItem(tag, tags))
        *out = static_cast<int>(static_cast<int32_t>(t->ti_Data));
}

void gather(Options *o, uint32_t type, const TagItem *tags)
{
    // Runs once for the tags of AllocAslRequest and again, on a copy, for those of AslRequest.
    // Later tags therefore override earlier ones, and whatever they leave out is kept.
    if (tags == nullptr)
        return;
    text(&o->title, ASLFR_TitleText, tags);
    if (const TagItem *t = FindTagItem(ASLFR_Window, tags))
        o->window = reinterpret_cast<Window *>(t->ti_Data);
    if (type == ASL_FileRequest) {
        text(&o->positive, ASLFR_PositiveText, tags);
        text(&o->negative, ASLFR_NegativeText, tags);
        text(&o->drawer, ASLFR_InitialDrawer, tags);
        text(&o->file, ASLFR_InitialFile, tags);
        text(&o->pattern, ASLFR_InitialPattern, tags);
        // The present value is the default, so a missing tag changes nothing. A tag that is given
        // replaces the whole word; its bits are not merged with the earlier ones.
        o->flags1 = static_cast<uint32_t>(GetTagData(ASLFR_Flags1, o->flags1, tags));
        o->flags2 = static_cast<uint32_t>(GetTagData(ASLFR_Flags2, o->flags2, tags));
        number(&o->left, ASLFR_InitialLeftEdge, tags);
        number(&o->top, ASLFR_InitialTopEdge, tags);
        number(&o->width, ASLFR_InitialWidth, tags);
        number(&o->height, ASLFR_InitialHeight, tags);
    } else if (type == ASL_FontRequest) {
        text(&o->fontName, ASLFO_InitialName, tags);
        o->fontSize = static_cast<uint16_t>(GetTagData(ASLFO_InitialSize, o->fontSize, tags));
    }
}

QWidget *ParentOf(const Options &o)
{
    // Without a record the parent is null, and the dialog opens as a window of its own.
    const twqt::WindowRecord *record = twqt::RecordOf(o.window);
    return record != nullptr ? record->widget.data() : nullptr;
}

QString ExpandHome(const std::string &path)
{
    char expanded[PATH_MAX];
    // When the expansion fails the path is used as it was given. FromText copies the characters,
    // so the local buffer may go out of scope.
    return twqt::FromText(ExpandHomePath(path.c_str(), expanded, sizeof expanded) ? expanded : path.c_str());
}

// Hides the icon files that lie beside their objects.
class NoIcons final : public QSortFilterProxyModel
{
  protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // The row belongs to the source model, so the name is read there and not through the
        // proxy's own index.
        const QString name = sourceModel()->index(row, 0, parent).data().toString();
        return !name.endsWith(QLatin1String(".info"), Qt::CaseInsensitive);
    }
};

// Writes the result strings only when the user accepts, and FileRequest clears them otherwise.
bool FileDialog(Request *r, const Options &o)
{
    QFileDialog dialog(ParentOf(o), twqt::FromText(o.title.c_str()));
    // Chosen before the other settings, because the proxy model set below works only with Qt's own
    // dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // AnyFile also lets the user type a name that does not exist yet, which saving needs. The
    // chosen path may therefore name no file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode((o.flags1 & FRF_DOSAVEMODE) ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!o.positive.empty())
        dialog.setLabelText(QFileDialog::Accept, twqt::FromText(o.positive.c_str()));
    if (!o.negative.empty())
        dialog.setLabelText(QFileDialog::Reject, twqt::FromText(o.negative.c_str()));
    if (!o.drawer.empty())
        dialog.setDirectory(ExpandHome(o.drawer));
    if (!o.file.empty())
        dialog.selectFile(twqt::FromText(o.file.c_str()));
    const QString filter = twqt::NameFilterFromPattern(o.pattern.c_str());
    // A lone "*" would hide nothing, so the dialog keeps its default filter.
    if (filter != QLatin1String("*"))
        dialog.setNameFilter(filter);
    // The dialog becomes the model's parent and deletes it when it goes out of scope.
    if (o.flags2 & FRF_REJECTICONS)
        dialog.setProxyModel(new NoIcons);
    if (o.width > 0 && o.height > 0)
        dialog.resize(o.width, o.height);
    // The edges count from the program's screen origin, while move takes desktop coordinates,
    // hence the added offset.
    if (o.left >= 0 && o.top >= 0)
        dialog.move(twqt::ScreenOrigin() + QPoint(o.left, o.top));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QFileInfo chosen(dialog.selectedFiles().first());
    // An existing directory becomes the drawer with an empty file name. Otherwise the path is
    // split: "/work/a.txt" gives drawer "/work" and file "a.txt".
    if (chosen.isDir()) {
        r->resultDrawer = twqt::ToText(chosen.absoluteFilePath());
        r->resultFile.clear();
    } else {
        r->resultDrawer = twqt::ToText(chosen.absolutePath());
        r->resultFile = twqt::ToText(chosen.fileName());
    }
    return true;
}

bool FileRequest(Request *r, const Options &o)
{
    SeamRequest seen{};
    seen.kind = SeamRequestKind::File;
    seen.window = o.window;
    seen.title = o.title;
    seen.positive = o.positive;
    seen.negative = o.negative;
    seen.drawer = o.drawer;
    seen.file = o.file;
    seen.pattern = o.pattern;
    seen.rejectIcons = (o.flags2 & FRF_REJECTICONS) != 0;
    // Recorded before any answer is looked for, so a test sees the request even if it ends up
    // cancelled.
    twqt::RecordRequest(seen);
    twqt::FileAnswer answer;
    bool accepted = false;
    // A prepared answer comes first. The real dialog runs only when the responder is not strict
    // and the application object exists; failing both, the request counts as cancelled.
    if (twqt::TakeFileAnswer(&answer)) {
        accepted = answer.accept;
        r->resultDrawer = answer.drawer;
        r->resultFile = answer.file;
    } else if (!twqt::ResponderStrict() && twqt::Connected()) {
        accepted = FileDialog(r, o);
    }
    // Also drops names left from an earlier run of the same request, or carried by a prepared
    // answer that declines.
    if (!accepted) {
        r->resultDrawer.clear();
        r->resultFile.clear();
    }
    // Assigned last, since changing a string can move its characters. The pointers hold until the
    // next AslRequest on this request or its FreeAslRequest, and after a cancel they point to
    // empty text, not null.
    r->file.fr_Drawer = r->resultDrawer.c_str();
    r->file.fr_File = r->resultFile.c_str();
    return accepted;
}

std::string FontFileName(const QFont &font)
{
    // QFontInfo describes the font Qt really matched, which can differ from the one asked for. A
    // bold italic "Sans" becomes "Sans Bold Italic.font".
    const QFontInfo info(font);
    return twqt::ToText(info.family()) + (info.bold() ? " Bold" : "") + (info.italic() ? " Italic" : "") +
           ".font";
}

bool FontRequest(Request *r, const Options &o)
{
    SeamRequest seen{};
    seen.kind = SeamRequestKind::Font;
    seen.window = o.window;
    seen.title = o.title;
    twqt::RecordRequest(seen);
    twqt::FontAnswer answer;
    bool accepted = false;
    if (twqt::TakeFontAnswer(&answer)) {
        accepted = answer.accept;
        r->resultFont = answer.name;
        r->font.fo_Attr.ta_YSize = answer.height;
        r->font.fo_Attr.ta_Style = answer.style;
        r->font.fo_Attr.ta_Flags = answer.flags;
    } else if (!twqt::ResponderStrict() && twqt::Connected()) {
        TextAttr initial{.ta_Name = o.fontName.c_str(), .ta_YSize = o.fontSize, .ta_Style = 0, .ta_Flags = 0};
        bool ok = false;
        // The initial font is passed only when a name was given, so a size without a name has no
        // effect. It borrows its name from o, which outlives the dialog.
        const QFont chosen =
            QFontDialog::getFont(&ok, twqt::FontOr(o.fontName.empty() ? nullptr : &initial), ParentOf(o),
                                 twqt::FromText(o.title.c_str()), QFontDialog::DontUseNativeDialog);
        accepted = ok;
        if (ok) {
            const QFontInfo info(chosen);
            r->resultFont = FontFileName(chosen);
            // The height is taken in pixels from QFontInfo, which works even when the font was
            // chosen in points.
            r->font.fo_Attr.ta_YSize = static_cast<uint16_t>(info.pixelSize());
            r->font.fo_Attr.ta_Style =
                static_cast<uint8_t>((info.bold() ? FSF_BOLD : 0) | (info.italic() ? FSF_ITALIC : 0));
            r->font.fo_Attr.ta_Flags =
                static_cast<uint8_t>(FPF_DISKFONT | (info.fixedPitch() ? 0 : FPF_PROPORTIONAL));
        }
    }
    if (!accepted)
        r->resultFont.clear();
    r->font.fo_Attr.ta_Name = r->resultFont.c_str();
    return accepted;
}

// A screen's display identifier: its place in the list of screens, from 1,
// so that 0 stays "none".
bool ScreenModeRequest(Request *r, const Options &o)
{
    SeamRequest seen{};
    seen.kind = SeamRequestKind::ScreenMode;
    seen.window = o.window;
    seen.title = o.title;
    twqt::RecordRequest(seen);
    twqt::ModeAnswer answer;
    bool accepted = false;
    // Cleared first, so a cancelled request does not leave the identifier of an earlier one.
    r->mode.sm_DisplayID = 0;
    if (twqt::TakeModeAnswer(&answer)) {
        accepted = answer.accept;
        r->mode.sm_DisplayID = accepted ? answer.displayID : 0;
    } else if (!twqt::ResponderStrict() && twqt::Connected()) {
        QStringList names;
        for (const QScreen *screen : QGuiApplication::screens())
            names << QStringLiteral("%1 (%2 x %3)")
                         .arg(screen->name())
                         .arg(screen->size().width())
                         .arg(screen->size().height());
        bool ok = false;
        const QString picked = QInputDialog::getItem(ParentOf(o), twqt::FromText(o.title.c_str()), QString(),
                                                     names, 0, false, &ok);
        // With no screens the list is empty and nothing picked can be in it, so the request counts
        // as cancelled even if the user confirms.
        accepted = ok && names.contains(picked);
        // The second screen in the list has index 1 and gets identifier 2.
        if (accepted)
            r->mode.sm_DisplayID = static_cast<uint32_t>(names.indexOf(picked) + 1);
    }
    return accepted;
}

// "(a|b)c" is "ac" and "bc"; nested groups expand in turn.
void expand(const QString &pattern, QStringList *out)
{
    if (static_cast<size_t>(out->size()) >= kMaxAlternatives)
        return;
    const auto open = pattern.indexOf(QLatin1Char('('));
    if (open < 0) {
        out->append(pattern);
        return;
    }
    // Finds the bracket that closes the first group and the bars that belong to that group itself.
    // In "(a|(b|c))d" only the bar at index 2 counts, because the one at index 5 lies at depth 2;
    // the closing bracket is at 8.
    int depth = 0;
    qsizetype close = -1;
    QList<qsizetype> bars;
    for (qsizetype i = open; i < pattern.size() && close < 0; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            close = i;
        else if (c == QLatin1Char('|') && depth == 1)
            bars.append(i);
    }
    if (close < 0) { // unbalanced: take the rest literally
        // Every opening bracket is removed, not just the first, so "(a|b" becomes the single
        // alternative "a|b".
        out->append(QString(pattern).remove(QLatin1Char('(')));
        return;
    }
    const QString before = pattern.left(open);
    const QString after = pattern.mid(close + 1);
    qsizetype from = open + 1;
    // The closing bracket acts as a last bar, so the loop needs no extra step for the final
    // alternative. In "x(a|b)" the ends are 3 and 5, giving "xa" and "xb".
    bars.append(close);
    for (qsizetype bar : bars) {
        // Each call has one group fewer, so the recursion ends. "(a|b)(c|d)" first gives "a(c|d)",
        // which yields "ac" and "ad" before the "b" half starts.
        expand(before + pattern.mid(from, bar - from) + after, out);
        from = bar + 1;
    }
}

// One alternative without groups: "#x" (any number of x) widens to "*".
QString translate(const QString &pattern)
{
    if (pattern.startsWith(QLatin1Char('~')))
        return QStringLiteral("*"); // "all but ...": show everything
    QString glob;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // "#?.txt" becomes "*.txt". A "#" at the very end still gives "*", and the extra step just
        // ends the loop.
        if (c == QLatin1Char('#')) {
            glob += QLatin1Char('*');
            ++i; // the repeated character goes with it
        } else if (c == QLatin1Char('%')) {
            // the empty string
        } else if (c == QLatin1Char('\'') && i + 1 < pattern.size()) {
            // A quote takes the next character literally. Glob wildcards need brackets for that,
            // so "'*" becomes "[*]" while "'a" is plain "a". A quote at the end has nothing to
            // protect and is copied as it is.
            const QChar literal = pattern[++i];
            glob +=
                (literal == QLatin1Char('*') || literal == QLatin1Char('?') || literal == QLatin1Char('['))
                    ? QStringLiteral("[%1]").arg(literal)
                    : QString(literal);
        } else {
            glob += c;
        }
    }
    return glob.isEmpty() ? QStringLiteral("*") : glob;
}

} // namespace

namespace twqt
{

QString NameFilterFromPattern(const char *pattern)
{
    if (pattern == nullptr || *pattern == '\0')
        return QStringLiteral("*");
    QStringList alternatives;
    expand(FromText(pattern), &alternatives);
    QStringList globs;
    for (const QString &alternative : alternatives) {
        const QString glob = translate(alternative);
        // One alternative that matches everything makes the others pointless, so the result is "*"
        // alone.
        if (glob == QLatin1String("*"))
            return glob;
        // Different alternatives can widen to the same glob: "(#a|#b).c" gives "*.c" twice, and it
        // is listed once.
        if (!globs.contains(glob))
            globs.append(glob);
    }
    // Qt separates the globs of a name filter by spaces: "#?.(iff|txt)" becomes "*.iff *.txt".
    return globs.join(QLatin1Char(' '));
}

} // namespace twqt

void *AllocAslRequest(uint32_t type, const TagItem *tags)
{
    if (type != ASL_FileRequest && type != ASL_FontRequest && type != ASL_ScreenModeRequest)
        return nullptr;
    auto *r = new Request{};
    r->type = type;
    gather(&r->options, type, tags);
    // Empty texts from the start, so the program can read the fields before the first AslRequest
    // or after one that was cancelled.
    r->file.fr_File = "";
    r->file.fr_Drawer = "";
    r->file.fr_Platform = r;
    r->font.fo_Attr.ta_Name = "";
    r->font.fo_Platform = r;
    r->mode.sm_Platform = r;
    // Must follow the assignment of type, which decides the address. The record belongs to this
    // module until FreeAslRequest deletes it.
    requests[r->handle()] = r;
    return r->handle();
}

bool AslRequest(void *request, const TagItem *tags)
{
    // The pointer is looked up before it is used, so null or an unknown pointer yields false
    // without being dereferenced.
    auto found = requests.find(request);
    if (found == requests.end())
        return false;
    Request *r = found->second;
    // Works on a copy, so the tags of this call do not carry over to the next one.
    Options options = r->options;
    gather(&options, r->type, tags);
    switch (r->type) {
    case ASL_FileRequest:
        return FileRequest(r, options);
    case ASL_FontRequest:
        return FontRequest(r, options);
    // Only screen mode requests get here, as AllocAslRequest accepts no other types.
    default:
        return ScreenModeRequest(r, options);
    }
}

void FreeAslRequest(void *request)
{
    // Null and unknown pointers are ignored. Deleting the record also ends the life of the result
    // texts, so the program must copy what it wants to keep.
    auto found = requests.find(request);
    if (found == requests.end())
        return;
    delete found->second;
    requests.erase(found);
}
