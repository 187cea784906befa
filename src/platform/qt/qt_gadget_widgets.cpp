// The widgets of the gadget kinds, at exactly the pixels their records give.
// Text fields take the keyboard focus, and buttons when Tab reaches them;
// everything else leaves keys to the window.
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

#include "platform/qt/qt_private.h"

namespace
{

constexpr int kLabelGap = 6; // between a gadget and a label beside it
constexpr int kMxWidth = 17; // one radio button of a choice column
constexpr int kMxHeight = 9;
constexpr int kTextPadding = 4;

using twqt::GadgetRecord;

QColor LabelColour(const GadgetRecord *r)
{
    return twqt::PenColor((r->placement & NG_HIGHLABEL) ? 2 : 1);
}

int Utf8Length(const QString &text)
{
    return static_cast<int>(text.toUtf8().size());
}

// What a field takes: at most its limit in bytes of UTF-8 (the program's
// buffers count bytes), and for an integer field an optional minus sign,
// then decimal digits. A plain loop rather than a regular expression: the
// expression engine would be loaded and compiled at start-up for the one
// field that needs it.
class FieldValidator final : public QValidator
{
  public:
    FieldValidator(const GadgetRecord *r, QObject *parent) : QValidator(parent), r_(r) {}

    State validate(QString &input, int &) const override
    {
        if (r_->maxChars > 0 && Utf8Length(input) > r_->maxChars)
            return Invalid;
        if (r_->kind != INTEGER_KIND)
            return Acceptable;
        for (qsizetype i = input.startsWith(u'-') ? 1 : 0; i < input.size(); ++i)
            if (input[i] < u'0' || input[i] > u'9')
                return Invalid;
        return Acceptable;
    }

  private:
    const GadgetRecord *r_;
};

// String and integer fields. Return and Enter end the entry; Tab and
// Shift+Tab store it and move on in the window's tab order; Escape leaves
// it as it was when it became active; a click elsewhere, an arrow key up or
// down and the window losing the keyboard store it without moving on.
class FieldEdit final : public QLineEdit
{
  public:
    FieldEdit(GadgetRecord *r, QWidget *parent) : QLineEdit(parent), r_(r)
    {
        setFocusPolicy(Qt::ClickFocus); // Tab moves by the window's own order
        setValidator(new FieldValidator(r, this));
    }

    // Leaves the field as a click elsewhere does.
    void leave(uint16_t code)
    {
        if (!r_->live)
            return;
        r_->live = false;
        twqt::ReadFieldText(r_);
        const uint16_t typed = isModified() ? FIELDEND_TYPED : 0;
        setModified(false);
        r_->activationText = r_->text;
        twqt::PostEvent(r_->window, IDCMP_GADGETUP, static_cast<uint16_t>(code | typed), 0, &r_->gadget);
    }

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        event->accept(); // an active field keeps every key
        const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            twqt::WindowRecord *window = r_->window;
            leave(FIELDEND_TAB);
            // Without a tab order the keys go back to the window.
            if (!twqt::MoveInTabOrder(window, &r_->gadget, event->key() == Qt::Key_Tab && !shift) &&
                window != nullptr && window->widget != nullptr)
                window->widget->setFocus(Qt::OtherFocusReason);
            return;
        }
        case Qt::Key_Escape:
            r_->live = false;
            setText(twqt::FromText(r_->activationText.c_str()));
            setModified(false);
            twqt::ReadFieldText(r_);
            if (r_->window != nullptr && r_->window->widget != nullptr)
                r_->window->widget->setFocus(Qt::OtherFocusReason);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_F10: {
            // The window's own keys: the field is stored first.
            twqt::WindowRecord *window = r_->window;
            leave(FIELDEND_LEFT);
            if (window != nullptr && window->widget != nullptr) {
                window->widget->setFocus(Qt::OtherFocusReason);
                QCoreApplication::sendEvent(window->widget, event);
            }
            return;
        }
        default:
            break;
        }
        const QString before = text();
        const int selected = Utf8Length(selectedText());
        QLineEdit::keyPressEvent(event);
        // What would not fit is refused; the field says why.
        QString added = event->text();
        if (event->matches(QKeySequence::Paste))
            added = QGuiApplication::clipboard()->text();
        if (r_->maxChars > 0 && !added.isEmpty() && added[0].isPrint() &&
            Utf8Length(before) - selected + Utf8Length(added) > r_->maxChars)
            showLimitNote();
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        event->accept();
    }

    // While a field has the keyboard its gadget is selected, as an active
    // string gadget is: the program can tell that the user is typing.
    void focusInEvent(QFocusEvent *event) override
    {
        r_->gadget.Flags |= GFLG_SELECTED;
        if (!r_->live) {
            r_->live = true;
            twqt::ReadFieldText(r_);
            r_->activationText = r_->text;
        }
        QLineEdit::focusInEvent(event);
        // Entered by a click or Tab, a number is selected as ActivateGadget
        // selects it: typing replaces it.
        if (r_->kind == INTEGER_KIND && event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason) {
            selectAll();
            selectOnPress_ = event->reason() == Qt::MouseFocusReason;
        } else if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
            end(false);
        }
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        r_->gadget.Flags &= static_cast<uint16_t>(~GFLG_SELECTED);
        // An open menu takes the keyboard only for a moment.
        if (event->reason() != Qt::PopupFocusReason)
            leave(FIELDEND_LEFT);
        QLineEdit::focusOutEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        if (selectOnPress_)
            selectAll();
        selectOnPress_ = false;
    }

    bool focusNextPrevChild(bool) override { return false; }

  private:
    void finish()
    {
        r_->live = false;
        setModified(false);
        twqt::ReadFieldText(r_);
        r_->activationText = r_->text;
        twqt::FieldEnded(r_->window, &r_->gadget, FIELDEND_RETURN);
    }

    void showLimitNote()
    {
        if (r_->limitNote.empty())
            return;
        r_->shownNote = r_->limitNote;
        QToolTip::showText(mapToGlobal(QPoint(0, height())), twqt::FromText(r_->limitNote.c_str()), this);
    }

    GadgetRecord *r_;
    bool selectOnPress_ = false;
};

class ButtonWidget final : public QPushButton
{
  public:
    ButtonWidget(GadgetRecord *r, QWidget *parent) : QPushButton(parent), r_(r)
    {
        setFocusPolicy(Qt::NoFocus); // SetTabOrder lets Tab reach it
    }

  protected:
    // A click leaves the field being typed in first, as a click elsewhere does.
    void mousePressEvent(QMouseEvent *event) override
    {
        twqt::EndActiveField(r_->window);
        QPushButton::mousePressEvent(event);
    }

    // Reached by Tab: Return, Enter and Space press it, Tab moves on, Escape
    // gives the keys back to the window; other keys are the window's.
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!event->isAutoRepeat())
                click();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            twqt::MoveInTabOrder(r_->window, &r_->gadget,
                                 event->key() == Qt::Key_Tab &&
                                     (event->modifiers() & Qt::ShiftModifier) == 0);
            return;
        case Qt::Key_Escape:
            if (r_->window != nullptr && r_->window->widget != nullptr)
                r_->window->widget->setFocus(Qt::OtherFocusReason);
            return;
        default:
            event->ignore(); // the window's key table
            return;
        }
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab || key == Qt::Key_Escape)
            event->accept(); // the press was the button's
        else
            event->ignore();
    }
    bool focusNextPrevChild(bool) override { return false; }

    // The face is the style's; the label is ours, so that the marked letter
    // is underlined without turning into a toolkit shortcut.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        if ((r_->placement & PLACETEXT_IN) || (r_->placement & 0x1F) == 0) {
            painter.setPen(LabelColour(r_));
            twqt::DrawMarkedText(painter, rect(), Qt::AlignHCenter, r_->label, r_->marker);
        }
    }

  private:
    GadgetRecord *r_;
};

// Read-only text, shown from the program's pointer at every paint.
class TextWidget final : public QFrame
{
  public:
    TextWidget(GadgetRecord *r, QWidget *parent) : QFrame(parent), r_(r) {}

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(twqt::PenColor(1));
        twqt::DrawMarkedText(painter, rect().adjusted(kTextPadding, 0, -kTextPadding, 0), Qt::AlignLeft,
                             twqt::ShownText(r_), 0);
    }

  private:
    GadgetRecord *r_;
};

class RowDelegate final : public QStyledItemDelegate
{
  public:
    RowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

  private:
    int height_;
};

class ListWidget final : public QListWidget
{
  public:
    ListWidget(GadgetRecord *r, QWidget *parent) : QListWidget(parent), r_(r)
    {
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setUniformItemSizes(true);
        setTextElideMode(Qt::ElideNone); // a row too long is cut at the edge, as drawn text is
    }

  protected:
    // The inactive colours are the active ones, so activation changes
    // nothing in a list; Qt would repaint every list's rows for it.
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            return false;
        return QListWidget::viewportEvent(event);
    }

    // A read-only list scrolls but takes no clicks. A click on a row leaves
    // the field being typed in first, so that it keeps what was typed.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (r_->readOnly)
            return;
        twqt::EndActiveField(r_->window);
        QListWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!r_->readOnly)
            QListWidget::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (!r_->readOnly)
            QListWidget::mouseDoubleClickEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!r_->readOnly)
            QListWidget::mouseMoveEvent(event);
    }

  private:
    GadgetRecord *r_;
};

int MxPitch(const GadgetRecord *r)
{
    const int fontHeight =
        r->fontAttr.ta_YSize > 0 ? r->fontAttr.ta_YSize : QFontMetrics(twqt::FontOr(nullptr)).height();
    return std::max<int>(std::max<int>(r->gadget.Height, kMxHeight), fontHeight) + r->mxSpacing;
}

bool MxLabelsLeft(const GadgetRecord *r)
{
    return (r->placement & PLACETEXT_LEFT) != 0;
}

// A column of radio buttons, each with its label beside it.
class MxWidget final : public QWidget
{
  public:
    MxWidget(GadgetRecord *r, QWidget *parent) : QWidget(parent), r_(r) { setFocusPolicy(Qt::NoFocus); }

    int labelWidth() const
    {
        int widest = 0;
        for (const QString &label : r_->mxLabels)
            widest = std::max(widest, twqt::MarkedTextWidth(font(), label, r_->marker));
        return widest;
    }
    // Where the buttons start inside the widget.
    int buttonX() const { return MxLabelsLeft(r_) ? labelWidth() + kLabelGap : 0; }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int pitch = MxPitch(r_);
        const int cell = pitch - r_->mxSpacing;
        const int bx = buttonX();
        for (int i = 0; i < static_cast<int>(r_->mxLabels.size()); ++i) {
            const int y = i * pitch;
            const QRectF button(bx + 0.5, y + (cell - kMxHeight) / 2 + 0.5, kMxWidth - 1, kMxHeight - 1);
            painter.setPen(twqt::PenColor(1));
            painter.setBrush(palette().color(QPalette::Base));
            painter.drawEllipse(button);
            if (i == r_->active) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(twqt::PenColor(2));
                painter.drawEllipse(button.adjusted(3, 2, -3, -2));
            }
            painter.setPen(LabelColour(r_));
            const QRect text = MxLabelsLeft(r_) ? QRect(0, y, labelWidth(), cell)
                                                : QRect(bx + kMxWidth + kLabelGap, y,
                                                        width() - bx - kMxWidth - kLabelGap, cell);
            twqt::DrawMarkedText(painter, text, MxLabelsLeft(r_) ? Qt::AlignRight : Qt::AlignLeft,
                                 r_->mxLabels[i], r_->marker);
        }
    }

    // Clicking an entry marks it and tells the window which one.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int entry = static_cast<int>(event->position().y()) / MxPitch(r_);
        if (entry < 0 || entry >= static_cast<int>(r_->mxLabels.size()))
            return;
        r_->active = entry;
        update();
        twqt::PostEvent(r_->window, IDCMP_GADGETDOWN, static_cast<uint16_t>(entry), 0, &r_->gadget);
    }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); } // the press was the choice

  private:
    GadgetRecord *r_;
};

// A label beside a gadget (left, right, above or below it).
class LabelWidget final : public QWidget
{
  public:
    LabelWidget(GadgetRecord *r, QWidget *parent) : QWidget(parent), r_(r)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(LabelColour(r_));
        twqt::DrawMarkedText(painter, rect(), Qt::AlignHCenter, r_->label, r_->marker);
    }

  private:
    GadgetRecord *r_;
};

uint32_t PlacementOf(const GadgetRecord *r)
{
    const uint32_t place =
        r->placement & (PLACETEXT_LEFT | PLACETEXT_RIGHT | PLACETEXT_ABOVE | PLACETEXT_BELOW | PLACETEXT_IN);
    if (place != 0)
        return place;
    return r->kind == BUTTON_KIND ? PLACETEXT_IN : PLACETEXT_LEFT;
}

void PlaceLabel(GadgetRecord *r, QWidget *parent, const QFont &font)
{
    const uint32_t place = PlacementOf(r);
    if (r->label.isEmpty() || r->kind == MX_KIND || (place & PLACETEXT_IN))
        return;
    const QFontMetrics metrics(font);
    const int w = twqt::MarkedTextWidth(font, r->label, r->marker) + 2;
    const int h = metrics.height();
    const Gadget &g = r->gadget;
    QRect area;
    if (place & PLACETEXT_LEFT)
        area = QRect(g.LeftEdge - kLabelGap - w, g.TopEdge + (g.Height - h) / 2, w, h);
    else if (place & PLACETEXT_RIGHT)
        area = QRect(g.LeftEdge + g.Width + kLabelGap, g.TopEdge + (g.Height - h) / 2, w, h);
    else if (place & PLACETEXT_ABOVE)
        area = QRect(g.LeftEdge + (g.Width - w) / 2, g.TopEdge - 2 - h, w, h);
    else
        area = QRect(g.LeftEdge + (g.Width - w) / 2, g.TopEdge + g.Height + 2, w, h);
    auto *label = new LabelWidget(r, parent);
    label->setFont(font);
    label->setGeometry(area);
    label->show();
    r->labelWidget = label;
}

QWidget *MakeWidget(GadgetRecord *r, QWidget *parent, const QFont &font)
{
    switch (r->kind) {
    case BUTTON_KIND: {
        auto *button = new ButtonWidget(r, parent);
        QObject::connect(button, &QPushButton::clicked,
                         [r] { twqt::PostEvent(r->window, IDCMP_GADGETUP, 0, 0, &r->gadget); });
        return button;
    }
    case STRING_KIND:
    case INTEGER_KIND:
        return new FieldEdit(r, parent);
    case TEXT_KIND: {
        auto *text = new TextWidget(r, parent);
        if (r->border)
            text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return text;
    }
    case LISTVIEW_KIND: {
        auto *list = new ListWidget(r, parent);
        list->setItemDelegate(new RowDelegate(QFontMetrics(font).height() + r->spacing, list));
        QObject::connect(list, &QListWidget::clicked, [r](const QModelIndex &index) {
            r->selected = index.row();
            // The row reaches the show-selected field when the program takes
            // the click, after what was typed there has been stored.
            r->pendingShow =
                twqt::PostAwaited(r->window, &r->gadget, IDCMP_GADGETUP, static_cast<uint16_t>(index.row()));
        });
        r->rowsChanged = true;
        return list;
    }
    case MX_KIND:
        return new MxWidget(r, parent);
    default:
        return nullptr;
    }
}

} // namespace

namespace twqt
{

void CreateGadgetWidgets(WindowRecord *record, Gadget *list)
{
    for (Gadget *g = list; g != nullptr; g = g->NextGadget) {
        GadgetRecord *r = RecordOf(g);
        r->window = record;
        const QFont font = FontOr(r->fontName.empty() ? nullptr : &r->fontAttr);
        QWidget *widget = MakeWidget(r, record->widget, font);
        if (widget == nullptr)
            continue; // the context gadget has no face
        widget->setFont(font);
        if (r->kind == MX_KIND) {
            auto *mx = static_cast<MxWidget *>(widget);
            const int count = static_cast<int>(r->mxLabels.size());
            const int width = mx->labelWidth() + kLabelGap + kMxWidth;
            mx->setGeometry(g->LeftEdge - mx->buttonX(), g->TopEdge, width, count * MxPitch(r));
        } else {
            widget->setGeometry(g->LeftEdge, g->TopEdge, g->Width, g->Height);
        }
        r->widget = widget;
        PlaceLabel(r, record->widget, font);
        widget->show();
        SyncGadget(r);
    }
}

void SyncGadget(GadgetRecord *r)
{
    QWidget *widget = r->widget;
    if (widget == nullptr)
        return;
    switch (r->kind) {
    case STRING_KIND:
    case INTEGER_KIND: {
        auto *edit = static_cast<QLineEdit *>(widget);
        ApplyFieldLook(r);
        const QString text = FromText(r->text.c_str());
        if (edit->text() != text) {
            edit->setText(text);
            // Set by the program while typed in: Escape goes back to this.
            r->activationText = r->text;
        }
        break;
    }
    case LISTVIEW_KIND: {
        auto *list = static_cast<QListWidget *>(widget);
        if (r->rowsChanged) {
            list->clear();
            for (const QString &row : ListRows(r))
                list->addItem(row);
            r->rowsChanged = false;
        }
        if (r->selected >= 0 && r->selected < list->count())
            list->setCurrentRow(r->selected);
        else
            list->clearSelection();
        if (r->top >= 0 && r->top < list->count())
            list->scrollToItem(list->item(r->top), QAbstractItemView::PositionAtTop);
        if (r->makeVisible >= 0 && r->makeVisible < list->count())
            list->scrollToItem(list->item(r->makeVisible));
        r->top = -1;
        r->makeVisible = -1;
        break;
    }
    default:
        widget->update();
        break;
    }
}

void ApplyFieldLook(GadgetRecord *r)
{
    auto *edit = qobject_cast<QLineEdit *>(r->widget.data());
    if (edit == nullptr)
        return;
    // Characters count at least one byte each: the byte limit is the validator's.
    // Set only when it changes: setting it sets the text again, which drops the
    // selection and what the field knows about typing.
    const int maxLength = r->maxChars > 0 ? r->maxChars : 32767;
    if (edit->maxLength() != maxLength)
        edit->setMaxLength(maxLength);
    QFont font = edit->font();
    if (font.italic() != r->draft) {
        font.setItalic(r->draft);
        edit->setFont(font);
    }
    QPalette palette = edit->palette();
    const QColor text =
        r->draft ? palette.color(QPalette::PlaceholderText) : QPalette().color(QPalette::Text);
    if (palette.color(QPalette::Text) != text) {
        palette.setColor(QPalette::Text, text);
        edit->setPalette(palette);
    }
}

void EndActiveField(WindowRecord *record)
{
    if (record == nullptr || record->widget == nullptr)
        return;
    if (auto *field = dynamic_cast<FieldEdit *>(record->widget->focusWidget())) {
        field->leave(FIELDEND_LEFT);
        record->widget->setFocus(Qt::OtherFocusReason);
    }
}

bool MoveInTabOrder(WindowRecord *record, const Gadget *from, bool forward)
{
    if (record == nullptr || record->widget == nullptr)
        return false;
    std::vector<QWidget *> order;
    int at = -1;
    for (Gadget *g : record->tabOrder) {
        GadgetRecord *r = RecordOf(g);
        if (r == nullptr || r->widget == nullptr || !r->widget->isEnabled())
            continue;
        if (g == from)
            at = static_cast<int>(order.size());
        order.push_back(r->widget);
    }
    if (order.empty())
        return false;
    const int count = static_cast<int>(order.size());
    const int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    order[static_cast<size_t>(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // What was typed after the Tab belongs to where the keyboard went.
    if (record->holding)
        ReleaseHeldKeys(record);
    return true;
}

void ReadFieldText(GadgetRecord *r)
{
    if (auto *edit = qobject_cast<QLineEdit *>(r->widget.data()))
        r->text = ToText(edit->text());
}

void DetachGadgets(Gadget *list)
{
    for (Gadget *g = list; g != nullptr; g = g->NextGadget) {
        GadgetRecord *r = RecordOf(g);
        ReadFieldText(r); // what was typed stays readable after the window closes
        delete r->labelWidget.data();
        delete r->widget.data();
        r->window = nullptr;
    }
}

} // namespace twqt
