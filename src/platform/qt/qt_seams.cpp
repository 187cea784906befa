// The windowing test seams: a responder that answers requesters instead of
// showing them, fake screen metrics, posted events and a view of what a
// gadget shows.
#include <QListWidget>

#include <deque>

#include "platform/qt/qt_private.h"
#include "platform/test_seams.h"

namespace
{

// Module state of the seams; tests reset it with SeamResetWindowing.
struct SeamState {
    // Each queue is first in, first out: tests push answers at the back, a request takes the one
    // at the front, and so each answer serves one request.
    std::deque<int32_t> easy;
    std::deque<twqt::FileAnswer> files;
    std::deque<twqt::FontAnswer> fonts;
    std::deque<twqt::ModeAnswer> modes;
    std::deque<SeamTableAnswer> tables;
    std::vector<SeamTableShown> shownTables;
    std::vector<SeamRequest> requests;
    bool strict = false;
    bool fakeMetrics = false;
    // Counts only while fakeMetrics is true; otherwise FakeMetrics returns null and the real
    // screen is used.
    SeamScreenMetrics metrics{};
};
SeamState seams;

// Takes the oldest answer out of its queue. On an empty queue it returns false and leaves *answer
// as it was, and the caller goes on to the strict check.
template <class T> bool take(std::deque<T> &queue, T *answer)
{
    if (queue.empty())
        return false;
    *answer = queue.front();
    queue.pop_front();
    return true;
}

} // namespace

namespace twqt
{

void RecordRequest(const SeamRequest &request)
{
    seams.requests.push_back(request);
}
bool TakeEasyAnswer(int32_t *button)
{
    return take(seams.easy, button);
}
bool TakeFileAnswer(FileAnswer *answer)
{
    return take(seams.files, answer);
}
bool TakeFontAnswer(FontAnswer *answer)
{
    return take(seams.fonts, answer);
}
bool TakeModeAnswer(ModeAnswer *answer)
{
    return take(seams.modes, answer);
}
bool TakeTableAnswer(SeamTableAnswer *answer)
{
    return take(seams.tables, answer);
}
void RecordTable(SeamTableShown shown)
{
    seams.shownTables.push_back(std::move(shown));
}
bool ResponderStrict()
{
    return seams.strict;
}
// Points into the module state, so a later SeamSetScreenMetrics or reset changes what the pointer
// shows.
const SeamScreenMetrics *FakeMetrics()
{
    return seams.fakeMetrics ? &seams.metrics : nullptr;
}

} // namespace twqt

// The metrics are copied, so the caller's struct need not live on; null goes back to the real
// screen. PrimaryScreen asks for them again at each call, so a change shows at the next one.
void SeamSetScreenMetrics(const SeamScreenMetrics *metrics)
{
    seams.fakeMetrics = metrics != nullptr;
    if (metrics != nullptr)
        seams.metrics = *metrics;
}

void SeamPostEvent(Window *window, uint32_t idcmpClass, uint16_t code, uint16_t qualifier, void *iaddress)
{
    twqt::PostEvent(twqt::RecordOf(window), idcmpClass, code, qualifier, iaddress);
}

// EasyRequest returns this number unchanged and does not check it against the buttons. Three
// buttons answer 1, 2 and 0 from left to right.
void SeamAnswerEasy(int32_t button)
{
    seams.easy.push_back(button);
}

void SeamAnswerFile(bool accept, const char *drawer, const char *file)
{
    seams.files.push_back({accept, drawer != nullptr ? drawer : "", file != nullptr ? file : ""});
}

void SeamAnswerFont(bool accept, const char *name, uint16_t height, uint8_t style, uint8_t flags)
{
    seams.fonts.push_back({accept, name != nullptr ? name : "", height, style, flags});
}

void SeamAnswerScreenMode(bool accept, uint32_t displayID)
{
    seams.modes.push_back({accept, displayID});
}

void SeamAnswerTable(const SeamTableAnswer &answer)
{
    seams.tables.push_back(answer);
}

// The live log, not a copy: the next recorded table may move its elements and a reset empties it.
const std::vector<SeamTableShown> &SeamTables(void)
{
    return seams.shownTables;
}

// Decides what happens once a queue is empty. When strict, EasyRequest returns 0 and
// RunTableWindow rejects its window, so that a test does not hang on a box nobody answers.
void SeamSetResponderStrict(bool strict)
{
    seams.strict = strict;
}

const std::vector<SeamRequest> &SeamRequests(void)
{
    return seams.requests;
}

SeamGadgetState SeamGadget(Gadget *gadget)
{
    SeamGadgetState state{};
    twqt::GadgetRecord *r = twqt::RecordOf(gadget);
    // Checked before the gadget itself is read, so a gadget without a record is simply reported as
    // not visible.
    if (r == nullptr) {
        state.visible = false;
        return state;
    }
    state.kind = r->kind;
    state.label = twqt::ToText(r->label);
    QWidget *widget = r->widget;
    switch (r->kind) {
    case STRING_KIND:
    case INTEGER_KIND:
        state.text = GT_GetString(gadget);
        state.number = GT_GetInteger(gadget);
        state.draft = r->draft;
        state.note = r->shownNote;
        state.limit = r->maxChars;
        break;
    case TEXT_KIND:
        state.text = twqt::ToText(twqt::ShownText(r));
        break;
    case LISTVIEW_KIND:
        // What the list widget holds, or the rows it would show once open.
        if (auto *list = qobject_cast<QListWidget *>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                state.rows.push_back(twqt::ToText(list->item(i)->text()));
            // A list can have a current item that is not selected; that counts as no selection,
            // -1.
            state.selected =
                list->currentItem() != nullptr && list->currentItem()->isSelected() ? list->currentRow() : -1;
        } else {
            for (const QString &row : twqt::ListRows(r))
                state.rows.push_back(twqt::ToText(row));
            state.selected = r->selected;
        }
        break;
    case MX_KIND:
        for (const QString &label : r->mxLabels)
            state.rows.push_back(twqt::ToText(label));
        state.active = r->active;
        break;
    default:
        break;
    }
    // Without a widget the place and size come from the gadget's own fields, and enabled and
    // focused keep their initial values.
    if (widget == nullptr) {
        state.visible = false;
        state.left = gadget->LeftEdge;
        state.top = gadget->TopEdge;
        state.width = gadget->Width;
        state.height = gadget->Height;
        return state;
    }
    state.enabled = widget->isEnabled();
    state.visible = widget->isVisible();
    // Asks the widget's own window which child has its focus, which holds even while that window
    // is not the active one.
    state.focused = widget->window()->focusWidget() == widget;
    const QRect g = widget->geometry();
    state.left = static_cast<int16_t>(g.x());
    state.top = static_cast<int16_t>(g.y());
    state.width = static_cast<int16_t>(g.width());
    state.height = static_cast<int16_t>(g.height());
    // Only left, width and height are replaced; top stays the widget's own.
    if (r->kind == MX_KIND) {
        // The column's buttons, without the labels beside them.
        state.left = gadget->LeftEdge;
        state.width = gadget->Width;
        state.height = gadget->Height;
    }
    return state;
}

// Drops unused answers, both logs, strict mode and the fake metrics together, so that nothing
// carries over into the next test.
void SeamResetWindowing(void)
{
    seams = SeamState{};
}
