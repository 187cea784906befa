// The easy requester: a modal box with a title, a plain-text body and the
// buttons left to right. The responder answers it in tests.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/qt_private.h"
#include "platform/test_seams.h"

namespace
{

// Room beside the title for the window manager's buttons and margins.
constexpr int kTitleDecorationRoom = 140;
// Room the box keeps from the screen's edges, and its own margins around the text.
constexpr int kScreenMargin = 32;
constexpr int kBoxMargins = 48;

// 1, 2, ... for the leftmost and middle buttons, 0 for the rightmost.
int32_t ButtonNumber(int index, int count)
{
    return index == count - 1 ? 0 : index + 1;
}

// The widest a requester may be on the screen it opens on.
int WidestBox(const QWidget *parent)
{
    const QScreen *screen = parent != nullptr ? parent->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::max(screen->availableGeometry().width() - kScreenMargin, 160) : 1024;
}

// Lines too wide for the box are shortened in the middle, where a long path
// or device name says least: its start and its end stay readable.
QString FittedBody(const QString &body, const QFontMetrics &metrics, int width)
{
    QStringList lines = body.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (metrics.horizontalAdvance(line) > width)
            line = metrics.elidedText(line, Qt::ElideMiddle, width);
    return lines.join(QLatin1Char('\n'));
}

// A body to select and copy from: every character stays as it is (a long
// link is wrapped, never shortened), in a read-only text box that looks like
// the requester's own text.
QWidget *SelectableBody(QDialog *dialog, const QString &body, int textRoom)
{
    auto *text = new QTextEdit(dialog);
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setPlainText(body);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->viewport()->setAutoFillBackground(false);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const QFontMetrics metrics = text->fontMetrics();
    int widest = 0;
    for (const QString &line : body.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margins = 2 * static_cast<int>(text->document()->documentMargin()) + 2;
    const int width = std::min(widest + margins, textRoom);
    // Wrapped at the box's own width: the widget's width is not known before it is shown.
    text->setLineWrapMode(QTextEdit::FixedPixelWidth);
    text->setLineWrapColumnOrWidth(width - margins);
    text->document()->setTextWidth(width - margins);
    const QScreen *screen = dialog->parentWidget() != nullptr ? dialog->parentWidget()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const int tallest = screen != nullptr ? screen->availableGeometry().height() - 4 * kScreenMargin : 400;
    const int height = static_cast<int>(text->document()->size().height()) + 2;
    text->setFixedSize(width, std::max(metrics.height(), std::min(height, tallest)));
    return text;
}

int32_t ShowEasy(Window *window, const QString &title, const QString &body, const QStringList &labels,
                 uint32_t flags)
{
    const bool safeEscape = (flags & EASYF_SAFE_ESCAPE) != 0;
    const twqt::WindowRecord *record = twqt::RecordOf(window);
    QDialog dialog(record != nullptr ? record->widget.data() : nullptr);
    // Never wider than the screen, so that the buttons stay on it.
    const int textRoom = WidestBox(dialog.parentWidget()) - kBoxMargins;
    const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    dialog.setWindowTitle(
        titleMetrics.horizontalAdvance(title) + kTitleDecorationRoom > textRoom
            ? titleMetrics.elidedText(title, Qt::ElideMiddle, textRoom - kTitleDecorationRoom)
            : title);
    auto *column = new QVBoxLayout(&dialog);
    QWidget *text = nullptr;
    if ((flags & EASYF_SELECTABLE) != 0) {
        text = SelectableBody(&dialog, body, textRoom);
    } else {
        auto *label = new QLabel(&dialog);
        label->setTextFormat(Qt::PlainText); // "%" and "<" appear as written
        label->setText(FittedBody(body, label->fontMetrics(), textRoom));
        text = label;
    }
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    const int count = static_cast<int>(labels.size());
    bool picked = false; // a button, not Escape or the close button, ended the box
    if (count == 1)
        row->addStretch(); // a single button sits in the middle
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            row->addStretch();
        QString label = labels[i];
        auto *button = new QPushButton(label.replace(QLatin1Char('&'), QLatin1String("&&")), &dialog);
        button->setAutoDefault(false);
        button->setDefault(i == 0); // Return picks the leftmost
        const int32_t number = ButtonNumber(i, count);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &picked, number] {
            picked = true;
            dialog.done(number);
        });
        row->addWidget(button);
    }
    if (count == 1)
        row->addStretch();
    // The title often carries the message itself ("Enter the Artists name
    // first!" under a body of "User ERROR:"), so the box is at least wide
    // enough for the window manager to show it whole; and it keeps the size
    // it was laid out at, as a message box does.
    const int titleRoom = std::min(titleMetrics.horizontalAdvance(title) + kTitleDecorationRoom, textRoom);
    column->setSizeConstraint(QLayout::SetFixedSize);
    if ((flags & EASYF_SELECTABLE) == 0)
        text->setMinimumWidth(titleRoom);
    // Escape and the window's close button reject: the rightmost, 0, unless
    // that one is destructive; then they keep things as they are.
    const int result = dialog.exec();
    if (result == QDialog::Rejected && safeEscape && count > 1 && !picked)
        return 1;
    return result;
}

} // namespace

int32_t EasyRequest(Window *window, const EasyStruct *easy, uint32_t *)
{
    if (easy == nullptr)
        return 0;
    const char *buttons = easy->es_GadgetFormat != nullptr ? easy->es_GadgetFormat : "";
    SeamRequest request{};
    request.kind = SeamRequestKind::Easy;
    request.window = window;
    request.title = easy->es_Title != nullptr ? easy->es_Title : "";
    request.body = easy->es_TextFormat != nullptr ? easy->es_TextFormat : "";
    request.buttons = buttons;
    request.safeEscape = (easy->es_Flags & EASYF_SAFE_ESCAPE) != 0;
    request.selectable = (easy->es_Flags & EASYF_SELECTABLE) != 0;
    twqt::RecordRequest(request);
    int32_t answer = 0;
    if (twqt::TakeEasyAnswer(&answer))
        return answer;
    if (twqt::ResponderStrict() || !twqt::Connected())
        return 0;
    QStringList labels = twqt::FromText(buttons).split(QLatin1Char('|'));
    return ShowEasy(window, twqt::FromText(request.title.c_str()), twqt::FromText(request.body.c_str()),
                    labels, easy->es_Flags);
}
