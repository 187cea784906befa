// The widgets of the gadget kinds, at exactly the pixels their records give.
// Only text fields take the keyboard focus; everything else leaves keys to
// the window.
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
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

// What an integer field takes: an optional minus sign, then decimal digits.
// A plain loop rather than a regular expression: the expression engine would
// be loaded and compiled at start-up for the one field that needs it.
class IntegerValidator final : public QValidator
{
  public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        for (qsizetype i = input.startsWith(u'-') ? 1 : 0; i < input.size(); ++i)
            if (input[i] < u'0' || input[i] > u'9')
                return Invalid;
        return Acceptable;
    }
};

// String and integer fields. Return, Enter and Tab end the entry: the field
// sends its gadget-up event and gives the keys back to the window.
class FieldEdit final : public QLineEdit
{
  public:
    FieldEdit(GadgetRecord *r, QWidget *parent) : QLineEdit(parent), r_(r)
    {
        setFocusPolicy(Qt::ClickFocus);
        if (r->kind == INTEGER_KIND)
            setValidator(new IntegerValidator(this));
    }

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            end(0);
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            end(9);
            break;
        default:
            QLineEdit::keyPressEvent(event);
            break;
        }
        event->accept(); // an active field keeps every key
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
        QLineEdit::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        r_->gadget.Flags &= static_cast<uint16_t>(~GFLG_SELECTED);
        QLineEdit::focusOutEvent(event);
    }

    bool focusNextPrevChild(bool) override { return false; }

  private:
    void end(uint16_t code)
    {
        twqt::ReadFieldText(r_);
        twqt::FieldEnded(r_->window, &r_->gadget, code);
    }

    GadgetRecord *r_;
};

class ButtonWidget final : public QPushButton
{
  public:
    ButtonWidget(GadgetRecord *r, QWidget *parent) : QPushButton(parent), r_(r)
    {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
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
    // A read-only list scrolls but takes no clicks.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!r_->readOnly)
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
    case INTEGER_KIND: {
        auto *edit = new FieldEdit(r, parent);
        edit->setMaxLength(r->maxChars > 0 ? r->maxChars : 32767);
        return edit;
    }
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
            twqt::ShowSelection(r);
            twqt::PostEvent(r->window, IDCMP_GADGETUP, static_cast<uint16_t>(index.row()), 0, &r->gadget);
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
        const QString text = FromText(r->text.c_str());
        if (edit->text() != text)
            edit->setText(text);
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
