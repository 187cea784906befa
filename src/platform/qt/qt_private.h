// What the pieces of the Qt windowing backend share. Nothing outside
// src/platform/qt (and its tests) includes this.
#pragma once
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/test_seams.h"

class QMenuBar;
class QPainter;

namespace twqt
{

// ---- Connection (qt_backend.cpp) --------------------------------------------

bool Connected(); // the application object exists

// Program texts are UTF-8.
QString FromText(const char *text);
std::string ToText(const QString &text);

// ---- Style (qt_style.cpp) ----------------------------------------------------

void UseDeferredIconStyle(); // once, right after the application object is made

// ---- Screens (qt_screen.cpp) -------------------------------------------------

Screen *PrimaryScreen();               // null while not connected
int StripHeight(const Screen *screen); // WBorTop + font height + 1: the menu-bar strip
QPoint ScreenOrigin();                 // top left of the primary screen's available area
void ForgetScreens();                  // on disconnect

// ---- Fonts (qt_fonts.cpp) ------------------------------------------------------

// The Qt font for a font description; false when that family is not installed.
bool ResolveFont(const TextAttr *attr, QFont *font);
// The font to draw a label or text in: the described one, else the application's.
QFont FontOr(const TextAttr *attr);
void ForgetFonts(); // on disconnect: the lookups of this connection go

// ---- Drawing (qt_drawing.cpp) --------------------------------------------------

QColor PenColor(uint8_t pen);
void PaintDisplayList(const struct WindowRecord *record, QPainter &painter);
// Draws text with the letter after the marker underlined (marker 0: none).
void DrawMarkedText(QPainter &painter, const QRect &rect, int alignment, const QString &text, char marker);
QString StripMarker(const QString &text, char marker); // the text as shown, marker removed
int MarkedTextWidth(const QFont &font, const QString &text, char marker);

// One thing drawn by the program into a window; repainted from this list.
struct DrawItem {
    enum class Kind { Text, Line, Ellipse } kind;
    int x, y, x2, y2; // text: top left; line: ends; ellipse: centre and radii
    uint8_t frontPen, backPen, drawMode;
    QString text;
    QFont font;
};

// ---- Keys (qt_keys.cpp) -------------------------------------------------------

// The platform's raw key code of a Qt key; false for keys it has none for.
bool RawKeyFor(int qtKey, uint16_t *raw);
// Input qualifiers of a key or mouse event.
uint16_t QualifierFor(Qt::KeyboardModifiers modifiers, bool repeat);

// ---- Windows (qt_window.cpp) ---------------------------------------------------

struct WindowRecord {
    Window window{};
    RastPort rastPort{};
    QPointer<QWidget> widget;  // the window itself; gadgets are its children
    Gadget *gadgets = nullptr; // the list the window opened with
    Menu *strip = nullptr;
    QPointer<QMenuBar> menuBar;
    IntuiMessage *pendingTick = nullptr; // at most one unanswered tick
    std::vector<DrawItem> displayList;
    uint8_t aPen = 1;
    QPoint penPosition;
    // Ticks: the timer runs only while work beside the program is under way;
    // otherwise a tick is posted once due, when the program looks at its port
    // or input reaches the window.
    int tickTimer = 0;
    QPointer<QObject> ticks; // runs the tick timer; a child of the widget
    bool ticking = false;    // active and asking for ticks
    int64_t lastTickMs = 0;  // monotonic time of the last tick posted, or of the ticks' start
    QPoint pointer;          // where the last mouse event in the window was, window coordinates
    // Type-ahead: while the program has not yet handled the last key or field
    // end it was sent (it may be about to activate a field), further keys wait
    // here in order; they go to the field it activates, or to the window once
    // it asks for its next message.
    std::vector<std::unique_ptr<QKeyEvent>> heldKeys;
    IntuiMessage *awaited = nullptr; // the key or gadget-up message being handled
    bool awaitedTaken = false;       // the program took it: its next GT_GetIMsg means done
    bool holding = false;
    std::vector<Gadget *> tabOrder; // SetTabOrder: fields and buttons Tab moves among
};

WindowRecord *RecordOf(const Window *window); // null unless open
const std::vector<WindowRecord *> &OpenWindows();
// Queues a copy of the event on the window's port when its class is in the
// window's current set; false when it was filtered out.
bool PostEvent(WindowRecord *record, uint32_t idcmpClass, uint16_t code, uint16_t qualifier, void *iaddress);
// Work beside the program has finished: while any is still uncollected,
// every window that asks for ticks gets one now, which is where the program
// looks for such work.
void TickForFinishedWork();
void FieldEnded(WindowRecord *record, Gadget *gadget, uint16_t code); // Return/Enter/Tab in a field
// Posts a gadget's event and holds the keys typed after it until the program
// has handled it (it may activate a field in answer).
const IntuiMessage *PostAwaited(WindowRecord *record, Gadget *gadget, uint32_t idcmpClass, uint16_t code);
// The program took message from the port (a list's click shows its row in
// the show-selected field only now, so a field ended before it keeps its text).
void MessageTaken(const IntuiMessage *message);
// A key for the window (not in a field): held while the program is busy with
// the last one, else sent on as a plain or raw key event.
void WindowKey(WindowRecord *record, const QKeyEvent *event);
// Hands the held keys on, in order: to the field that has the focus, else to
// the window; stops when one of them makes the program busy again.
void ReleaseHeldKeys(WindowRecord *record);
void CloseAllWindows(); // on disconnect

// ---- Gadgets (qt_gadgets.cpp) --------------------------------------------------

struct GadgetRecord {
    Gadget gadget{};
    uint32_t kind = GENERIC_KIND;
    QString label;          // as given, marker included
    char marker = 0;        // GT_Underscore, 0 for none
    uint32_t placement = 0; // PLACETEXT_*, NG_HIGHLABEL
    std::string fontName;   // ng_TextAttr, kept: the caller's record may go
    TextAttr fontAttr{};
    // string and integer fields
    std::string text;           // what the field holds, as GT_GetString answers it
    int maxChars = 0;           // bytes of UTF-8 text
    std::string limitNote;      // GTST_LimitNote: shown when typing meets the limit
    std::string shownNote;      // the note last shown, for the seams
    bool draft = false;         // GTST_Draft
    bool live = false;          // has the keyboard and has not ended yet
    std::string activationText; // what Escape goes back to
    // text
    const char *textPointer = nullptr;
    std::string copiedText;
    bool copyText = false;
    bool border = false;
    // list view
    List *labels = nullptr;
    bool rowsChanged = false; // labels were set: the rows are read again
    bool readOnly = false;
    int spacing = 0;
    Gadget *showSelected = nullptr;
    int selected = -1;
    int top = -1;                              // GTLV_Top, -1: not asked
    int makeVisible = -1;                      // GTLV_MakeVisible, -1: not asked
    const IntuiMessage *pendingShow = nullptr; // a click's row goes to the show-selected field when taken
    // mutually exclusive choice
    std::vector<QString> mxLabels;
    int active = 0;
    int mxSpacing = 1;
    QPointer<QWidget> widget;
    QPointer<QWidget> labelWidget;
    WindowRecord *window = nullptr;
};

GadgetRecord *RecordOf(const Gadget *gadget);
// A list view that shows its selection in a string field writes the selected
// row there: when the program selects a row and when a row is clicked.
void ShowSelection(GadgetRecord *list);
// qt_gadget_widgets.cpp: the widgets of a window's gadgets, made from and
// brought up to date with their records.
void CreateGadgetWidgets(WindowRecord *record, Gadget *list);
void SyncGadget(GadgetRecord *record);
void DetachGadgets(Gadget *list);         // the window goes away: forget it and the widgets
void ReadFieldText(GadgetRecord *record); // the text typed so far into the record
// The field that has the window's keyboard ends as if left by a click: its
// gadget-up event (FIELDEND_LEFT), and the keyboard goes to the window.
void EndActiveField(WindowRecord *record);
// Moves the keyboard to the next (or previous) gadget of the window's tab
// order after from (null: from the start or the end); false without an order.
bool MoveInTabOrder(WindowRecord *record, const Gadget *from, bool forward);
void ApplyFieldLook(GadgetRecord *record);     // draft or confirmed, and the limit
QString ShownText(const GadgetRecord *record); // a text gadget's current text
std::vector<QString> ListRows(const GadgetRecord *record);

// ---- asl (qt_asl.cpp) -----------------------------------------------------------

// "#?" is every file; "?" one character; "(a|b)" either: a Qt name filter.
QString NameFilterFromPattern(const char *pattern);

// ---- Responder (qt_seams.cpp) ---------------------------------------------------

struct FileAnswer {
    bool accept;
    std::string drawer, file;
};
struct FontAnswer {
    bool accept;
    std::string name;
    uint16_t height;
    uint8_t style, flags;
};
struct ModeAnswer {
    bool accept;
    uint32_t displayID;
};
// Each takes the oldest queued answer; false when there is none (strict mode
// then answers the rightmost button or a cancel; otherwise the real dialog shows).
void RecordRequest(const SeamRequest &request);
bool TakeEasyAnswer(int32_t *button);
bool TakeFileAnswer(FileAnswer *answer);
bool TakeFontAnswer(FontAnswer *answer);
bool TakeModeAnswer(ModeAnswer *answer);
bool TakeTableAnswer(SeamTableAnswer *answer);
void RecordTable(SeamTableShown shown);
bool ResponderStrict();
const SeamScreenMetrics *FakeMetrics();

} // namespace twqt
