// Gadget records: kind, number, user data and every option value the
// program can read back. The widgets follow the records (qt_gadget_widgets.cpp).
#include <QLineEdit>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_private.h"

namespace
{

// The two kinds with an editable line. Their record can lag behind what the user has typed, so
// callers run ReadFieldText before using r->text.
bool IsField(uint32_t kind)
{
    return kind == STRING_KIND || kind == INTEGER_KIND;
}

// Turns a tag value into a row number, with -1 for no row. The range test comes before the cast,
// so a value that does not fit an int never reaches it: 3 stays 3, 0x80000000 becomes -1.
int ListIndex(uintptr_t value)
{
    return value == GTLV_NoList || value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
}

// With copyText the record keeps its own copy and points into it, and a null text becomes "".
// Without it only the caller's pointer is kept, null included, so the caller's text must stay
// valid while the gadget may show it.
void SetTextPointer(twqt::GadgetRecord *r, const char *text)
{
    if (r->copyText) {
        r->copiedText = text != nullptr ? text : "";
        r->textPointer = r->copiedText.c_str();
    } else {
        r->textPointer = text;
    }
}

const char *RowName(const List *list, int row)
{
    // Counts nodes from 0 and ends at a null link. A row past the end, or a null list, gives null.
    int i = 0;
    for (const Node *n = list != nullptr ? list->lh_Head : nullptr; n != nullptr; n = n->ln_Succ, ++i)
        if (i == row)
            return n->ln_Name;
    return nullptr;
}

// Applies the options that both creation and GT_SetGadgetAttrsA accept.
void apply(twqt::GadgetRecord *r, const TagItem *tags)
{
    // A tag that is absent leaves its record value as it was, so a later call changes only what it
    // names.
    const TagItem *t = nullptr;
    switch (r->kind) {
    case STRING_KIND:
        if ((t = FindTagItem(GTST_String, tags)) != nullptr)
            r->text = t->ti_Data != 0 ? reinterpret_cast<const char *>(t->ti_Data) : "";
        if ((t = FindTagItem(GTST_MaxChars, tags)) != nullptr)
            r->maxChars = static_cast<int>(t->ti_Data);
        if ((t = FindTagItem(GTST_LimitNote, tags)) != nullptr)
            r->limitNote = t->ti_Data != 0 ? reinterpret_cast<const char *>(t->ti_Data) : "";
        if ((t = FindTagItem(GTST_Draft, tags)) != nullptr)
            r->draft = t->ti_Data != 0;
        break;
    case INTEGER_KIND:
        // Narrowed to 32 signed bits before printing: data of 0xFFFFFFFF becomes "-1".
        if ((t = FindTagItem(GTIN_Number, tags)) != nullptr)
            r->text = std::to_string(static_cast<int32_t>(t->ti_Data));
        if ((t = FindTagItem(GTST_Draft, tags)) != nullptr)
            r->draft = t->ti_Data != 0;
        break;
    case TEXT_KIND:
        if ((t = FindTagItem(GTTX_Text, tags)) != nullptr)
            SetTextPointer(r, reinterpret_cast<const char *>(t->ti_Data));
        break;
    case LISTVIEW_KIND:
        if ((t = FindTagItem(GTLV_Labels, tags)) != nullptr) {
            r->labels = t->ti_Data == GTLV_NoList ? nullptr : reinterpret_cast<List *>(t->ti_Data);
            // Set even when the same list is passed again, since its nodes may have changed behind
            // an unchanged pointer.
            r->rowsChanged = true;
        }
        if ((t = FindTagItem(GTLV_ShowSelected, tags)) != nullptr)
            r->showSelected = reinterpret_cast<Gadget *>(t->ti_Data);
        if ((t = FindTagItem(GTLV_Top, tags)) != nullptr)
            r->top = ListIndex(t->ti_Data);
        // Handled after the labels and the show-selected field, because ShowSelection reads both.
        // One call that sets a new list and a selection thus looks the row up in the new list.
        if ((t = FindTagItem(GTLV_Selected, tags)) != nullptr) {
            r->selected = ListIndex(t->ti_Data);
            twqt::ShowSelection(r);
        }
        if ((t = FindTagItem(GTLV_MakeVisible, tags)) != nullptr)
            r->makeVisible = ListIndex(t->ti_Data);
        break;
    case MX_KIND:
        if ((t = FindTagItem(GTMX_Active, tags)) != nullptr)
            r->active = static_cast<int>(t->ti_Data);
        break;
    default:
        break;
    }
}

} // namespace

namespace twqt
{

// Works through the back pointer that CreateContext and CreateGadgetA store in gg_Platform; null
// when the gadget or that pointer is null.
GadgetRecord *RecordOf(const Gadget *gadget)
{
    return gadget != nullptr ? static_cast<GadgetRecord *>(gadget->gg_Platform) : nullptr;
}

void ShowSelection(GadgetRecord *r)
{
    GadgetRecord *field = RecordOf(r->showSelected);
    // With no row selected the field keeps its text. A row past the end differs: row 5 of a
    // three-row list has no name, and the field is emptied.
    if (field == nullptr || field->kind != STRING_KIND || r->selected < 0)
        return;
    const char *name = RowName(r->labels, r->selected);
    field->text = name != nullptr ? name : "";
    SyncGadget(field);
}

void MessageTaken(const IntuiMessage *message)
{
    if (message->Class != IDCMP_GADGETUP)
        return;
    // The address may be anything a test posted: only the window's own lists are looked at.
    for (WindowRecord *window : OpenWindows())
        for (Gadget *g = window->gadgets; g != nullptr; g = g->NextGadget)
            if (GadgetRecord *r = RecordOf(g); r->pendingShow == message) {
                // Cleared before the row is shown, so a later message that reuses this address
                // cannot match again.
                r->pendingShow = nullptr;
                ShowSelection(r);
                return;
            }
}

QString ShownText(const GadgetRecord *record)
{
    return FromText(record->textPointer);
}

std::vector<QString> ListRows(const GadgetRecord *record)
{
    std::vector<QString> rows;
    for (const Node *n = record->labels != nullptr ? record->labels->lh_Head : nullptr; n != nullptr;
         n = n->ln_Succ)
        rows.push_back(FromText(n->ln_Name));
    return rows;
}

} // namespace twqt

Gadget *CreateContext(Gadget **glist)
{
    if (glist == nullptr)
        return nullptr;
    // The context is a record of the default GENERIC_KIND at the head of the list. It gives the
    // first CreateGadgetA call a previous gadget to link behind, and FreeGadgets on *glist
    // releases it with the others.
    auto *context = new twqt::GadgetRecord;
    context->gadget.gg_Platform = context;
    *glist = &context->gadget;
    return &context->gadget;
}

Gadget *CreateGadgetA(uint32_t kind, Gadget *previous, const NewGadget *ng, const TagItem *tags)
{
    // Passing the null result of a failed call on as previous makes the following calls fail too,
    // so a caller that chains them need only check the last result.
    if (previous == nullptr || ng == nullptr)
        return nullptr;
    if (kind != BUTTON_KIND && kind != STRING_KIND && kind != INTEGER_KIND && kind != TEXT_KIND &&
        kind != LISTVIEW_KIND && kind != MX_KIND)
        return nullptr; // kinds the program never uses
    // Checked before the record is allocated, so this refusal has nothing to release. It also lets
    // the loop over the labels below run without a null test.
    const char *const *mxLabels = reinterpret_cast<const char *const *>(GetTagData(GTMX_Labels, 0, tags));
    if (kind == MX_KIND && (mxLabels == nullptr || mxLabels[0] == nullptr))
        return nullptr;

    auto *r = new twqt::GadgetRecord;
    Gadget &g = r->gadget;
    g.LeftEdge = ng->ng_LeftEdge;
    g.TopEdge = ng->ng_TopEdge;
    g.Width = ng->ng_Width;
    g.Height = ng->ng_Height;
    g.GadgetID = ng->ng_GadgetID;
    g.UserData = ng->ng_UserData;
    g.gg_Platform = r;
    r->kind = kind;
    r->label = twqt::FromText(ng->ng_GadgetText);
    r->placement = ng->ng_Flags;
    if (ng->ng_TextAttr != nullptr) {
        // The copied description still points at the caller's font name, so ta_Name is redirected
        // to the string held in this record.
        r->fontAttr = *ng->ng_TextAttr;
        r->fontName = ng->ng_TextAttr->ta_Name != nullptr ? ng->ng_TextAttr->ta_Name : "";
        r->fontAttr.ta_Name = r->fontName.c_str();
    }
    r->marker = static_cast<char>(GetTagData(GT_Underscore, 0, tags));
    // Options read here are fixed at creation, as apply does not look at them: an integer field's
    // GTIN_MaxChars, for one, cannot be changed later. GTST_MaxChars is in both places; here it
    // only supplies the default of 64.
    switch (kind) {
    case STRING_KIND:
        r->maxChars = static_cast<int>(GetTagData(GTST_MaxChars, 64, tags));
        break;
    case INTEGER_KIND:
        r->maxChars = static_cast<int>(GetTagData(GTIN_MaxChars, 10, tags));
        // A starting value only: GTIN_Number replaces it in apply.
        r->text = "0";
        break;
    case TEXT_KIND:
        r->copyText = GetTagData(GTTX_CopyText, 0, tags) != 0;
        r->border = GetTagData(GTTX_Border, 0, tags) != 0;
        break;
    case LISTVIEW_KIND:
        r->readOnly = GetTagData(GTLV_ReadOnly, 0, tags) != 0;
        r->spacing = static_cast<int>(GetTagData(LAYOUTA_Spacing, 0, tags));
        break;
    case MX_KIND:
        for (int i = 0; mxLabels[i] != nullptr; ++i)
            r->mxLabels.push_back(twqt::FromText(mxLabels[i]));
        r->mxSpacing = static_cast<int>(GetTagData(GTMX_Spacing, 1, tags));
        break;
    default:
        break;
    }
    // Must follow the switch: SetTextPointer needs copyText already set, and the integer default
    // "0" would otherwise overwrite a given number.
    apply(r, tags);
    // The new gadget goes right after the previous one.
    g.NextGadget = previous->NextGadget;
    // Done after g has taken over the old successor. With A followed by C, inserting B after A
    // gives A, B, C; the other order would link B to itself.
    previous->NextGadget = &g;
    return &g;
}

void FreeGadgets(Gadget *glist)
{
    // Freed before its window closed: the window forgets them.
    for (twqt::WindowRecord *record : twqt::OpenWindows())
        if (record->gadgets == glist)
            record->gadgets = nullptr;
    while (glist != nullptr) {
        // Read first, because the gadget is a member of the record deleted below.
        Gadget *next = glist->NextGadget;
        twqt::GadgetRecord *r = twqt::RecordOf(glist);
        // The widget pointers are QPointers, which turn null when Qt has already destroyed the
        // widget with its parent; deleting null does nothing.
        delete r->labelWidget.data();
        delete r->widget.data();
        delete r;
        glist = next;
    }
}

// The window and requester are ignored; the record is reached from the gadget alone. The record is
// changed first and the widget then brought in line with it.
void GT_SetGadgetAttrsA(Gadget *gadget, Window *, Requester *, const TagItem *tags)
{
    twqt::GadgetRecord *r = twqt::RecordOf(gadget);
    if (r == nullptr)
        return;
    if (IsField(r->kind))
        twqt::ReadFieldText(r); // keep what was typed unless the tags replace it
    apply(r, tags);
    twqt::SyncGadget(r);
}

// The pointer leads into the record's own string. It is good until that text next changes or the
// gadget is freed, so a caller that needs it longer must copy it.
const char *GT_GetString(Gadget *gadget)
{
    twqt::GadgetRecord *r = twqt::RecordOf(gadget);
    if (r == nullptr)
        return "";
    if (IsField(r->kind))
        twqt::ReadFieldText(r);
    return r->text.c_str();
}

int32_t GT_GetInteger(Gadget *gadget)
{
    twqt::GadgetRecord *r = twqt::RecordOf(gadget);
    if (r == nullptr || r->kind != INTEGER_KIND)
        return 0;
    twqt::ReadFieldText(r);
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(r->text.c_str(), &end, 10);
    // The explicit limits matter where long has 64 bits. "12ab" gives 12, while "", "abc" and
    // "3000000000" give 0, which the caller cannot tell from a typed 0.
    if (end == r->text.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

bool ActivateGadget(Gadget *gadget, Window *, Requester *)
{
    twqt::GadgetRecord *r = twqt::RecordOf(gadget);
    if (r == nullptr || !IsField(r->kind) || r->widget == nullptr)
        return false;
    // The focus moves before the held keys are released below, since those go to whichever field
    // has the focus.
    r->widget->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(r->widget.data())) {
        // A number shown is replaced by what is typed; text is typed on after.
        if (r->kind == INTEGER_KIND)
            edit->selectAll();
        else
            edit->end(false);
    }
    // What was typed while the program moved here belongs to this field.
    if (r->window != nullptr && r->window->holding)
        twqt::ReleaseHeldKeys(r->window);
    return true;
}

void SetTabOrder(Window *window, Gadget *const *gadgets, int32_t count)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr)
        return;
    // The old order is dropped first, so a null array or a count of 0 leaves the window without
    // one. Null entries are skipped, and the gadgets are stored by pointer, not copied.
    record->tabOrder.clear();
    for (int32_t i = 0; gadgets != nullptr && i < count; ++i)
        if (gadgets[i] != nullptr)
            record->tabOrder.push_back(gadgets[i]);
}

bool FieldIsActive(Window *window)
{
    twqt::WindowRecord *record = twqt::RecordOf(window);
    if (record == nullptr || record->widget == nullptr)
        return false;
    // focusWidget names the child that holds the focus within this window, even while another
    // window is active. A focused button or list does not count as a field.
    QWidget *focus = record->widget->focusWidget();
    return focus != nullptr && focus != record->widget && qobject_cast<QLineEdit *>(focus) != nullptr;
}
