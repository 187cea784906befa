// Drawing into windows. What the program draws is kept in the window's
// display list and painted from there, so it survives every repaint.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>

#include "platform/qt/qt_private.h"

namespace
{

// The pens of the original platform's four-colour desktop, in the desktop's
// own colours.
constexpr std::array kPenRoles = {
    QPalette::Window,     // 0: background
    QPalette::WindowText, // 1: text
    QPalette::Highlight,  // 2: highlight and shine
    QPalette::Link,       // 3: fill
};

// Every drawing call finds its window here. The cast is unchecked, so rp_Platform must hold a
// WindowRecord or null; on a null result the callers draw nothing.
twqt::WindowRecord *WindowOf(RastPort *rp)
{
    if (rp == nullptr || rp->rp_Platform == nullptr)
        return nullptr;
    auto *record = static_cast<twqt::WindowRecord *>(rp->rp_Platform);
    return twqt::RecordOf(&record->window);
}

// Decides whether a new item replaces an old one in the list. Kind and position must agree first;
// the rest depends on the kind.
bool SameSpot(const twqt::DrawItem &a, const twqt::DrawItem &b)
{
    if (a.kind != b.kind || a.x != b.x || a.y != b.y)
        return false;
    // With opaque text the wording does not matter: "99" printed over "100" at the same spot in
    // the same font replaces it, so no digit of the old number stays behind.
    if (a.kind == twqt::DrawItem::Kind::Text) {
        // Opaque text covers whatever stood in its place before.
        if (a.drawMode == JAM2 && b.drawMode == JAM2 && a.font == b.font)
            return true;
        return a.text == b.text && a.font == b.font && a.frontPen == b.frontPen;
    }
    // For a line x2 and y2 are its end point, for an ellipse its radii. The ends are compared in
    // order, so a line drawn back from its end counts as a different item.
    return a.x2 == b.x2 && a.y2 == b.y2 && a.frontPen == b.frontPen;
}

// Drawing the same thing again (a refresh handler does) must not grow the list.
void add(twqt::WindowRecord *record, twqt::DrawItem item)
{
    auto &list = record->displayList;
    // The old item is removed rather than kept, so the repeated one goes to the end of the list
    // and is painted over everything drawn earlier. The comparison reads the new item, so it may
    // be moved from only afterwards.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const twqt::DrawItem &old) { return SameSpot(old, item); }),
               list.end());
    list.push_back(std::move(item));
    // This only schedules a repaint; several items added in a row can share one. Without a widget
    // the item still stays in the list.
    if (record->widget != nullptr)
        record->widget->update();
}

// Gives the place of the first marker, or -1 when there is none or the marker is 0.
int MarkerIndex(const QString &text, char marker)
{
    return marker != 0 ? static_cast<int>(text.indexOf(QLatin1Char(marker))) : -1;
}

} // namespace

namespace twqt
{

QColor PenColor(uint8_t pen)
{
    // Pens beyond the table wrap round: pen 5 gives the colour of pen 1. The palette is asked at
    // each call, so a new palette shows at the next paint.
    return QApplication::palette().color(kPenRoles[pen % kPenRoles.size()]);
}

QString StripMarker(const QString &text, char marker)
{
    const int at = MarkerIndex(text, marker);
    if (at < 0)
        return text;
    QString shown = text;
    // Only the first marker goes: with '_' as marker, "_Save _As" becomes "Save _As". The marked
    // letter now stands at the index the marker had, which DrawMarkedText relies on.
    shown.remove(at, 1);
    return shown;
}

int MarkedTextWidth(const QFont &font, const QString &text, char marker)
{
    return QFontMetrics(font).horizontalAdvance(StripMarker(text, marker));
}

void DrawMarkedText(QPainter &painter, const QRect &rect, int alignment, const QString &text, char marker)
{
    const int at = MarkerIndex(text, marker);
    const QString shown = StripMarker(text, marker);
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(shown);
    int x = rect.left();
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 for right alignment:
    // left 0, width 100 and a text 30 wide give x = 70.
    if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() + 1 - width;
    // Centres the font's height, then goes down to the baseline drawText expects: height 20, font
    // height 14 and ascent 11 give 3 + 11 = 14 below the top.
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(x, baseline, shown);
    // A marker at the very end has no letter after it, so nothing is underlined.
    if (at >= 0 && at < shown.size()) {
        const int from = x + metrics.horizontalAdvance(shown.left(at));
        // drawLine includes both end points, so a letter 8 wide starting at 10 is underlined from
        // 10 to 17.
        const int to = from + metrics.horizontalAdvance(shown.at(at)) - 1;
        const int y = baseline + std::max(1, metrics.underlinePos());
        painter.drawLine(from, y, to, y);
    }
}

void PaintDisplayList(const WindowRecord *record, QPainter &painter)
{
    // List order is painting order: later items cover earlier ones.
    for (const DrawItem &item : record->displayList) {
        switch (item.kind) {
        case DrawItem::Kind::Text: {
            painter.setFont(item.font);
            const QFontMetrics metrics(item.font);
            // The background has to be filled before the text, or it would cover it.
            if (item.drawMode == JAM2)
                painter.fillRect(item.x, item.y, metrics.horizontalAdvance(item.text), metrics.height(),
                                 PenColor(item.backPen));
            painter.setPen(PenColor(item.frontPen));
            // Items store the top edge of the text, while drawText takes the baseline; the ascent
            // is the difference.
            painter.drawText(item.x, item.y + metrics.ascent(), item.text);
            break;
        }
        case DrawItem::Kind::Line:
            painter.setPen(PenColor(item.frontPen));
            painter.drawLine(item.x, item.y, item.x2, item.y2);
            break;
        case DrawItem::Kind::Ellipse:
            painter.setPen(PenColor(item.frontPen));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPoint(item.x, item.y), item.x2, item.y2);
            break;
        }
    }
}

} // namespace twqt

void PrintIText(RastPort *rp, const IntuiText *text, int16_t left, int16_t top)
{
    twqt::WindowRecord *record = WindowOf(rp);
    if (record == nullptr)
        return;
    // Each text in the chain is offset from the same left and top, not from the one before it. An
    // entry without a string is skipped, but the chain goes on.
    for (const IntuiText *t = text; t != nullptr; t = t->NextText) {
        if (t->IText == nullptr)
            continue;
        add(record, twqt::DrawItem{.kind = twqt::DrawItem::Kind::Text,
                                   .x = left + t->LeftEdge,
                                   .y = top + t->TopEdge,
                                   .x2 = 0,
                                   .y2 = 0,
                                   .frontPen = t->FrontPen,
                                   .backPen = t->BackPen,
                                   .drawMode = t->DrawMode,
                                   .text = twqt::FromText(t->IText),
                                   .font = twqt::FontOr(t->ITextFont)});
    }
}

// The pen applies to later Draw and DrawEllipse calls. Items already in the list keep the pen they
// were added with, and PrintIText takes its pens from the text itself.
void SetAPen(RastPort *rp, uint8_t pen)
{
    if (twqt::WindowRecord *record = WindowOf(rp))
        record->aPen = pen;
}

void Move(RastPort *rp, int16_t x, int16_t y)
{
    if (twqt::WindowRecord *record = WindowOf(rp))
        record->penPosition = QPoint(x, y);
}

void Draw(RastPort *rp, int16_t x, int16_t y)
{
    twqt::WindowRecord *record = WindowOf(rp);
    if (record == nullptr)
        return;
    const QPoint from = record->penPosition;
    add(record, twqt::DrawItem{.kind = twqt::DrawItem::Kind::Line,
                               .x = from.x(),
                               .y = from.y(),
                               .x2 = x,
                               .y2 = y,
                               .frontPen = record->aPen,
                               .backPen = 0,
                               .drawMode = JAM1,
                               .text = {},
                               .font = {}});
    // The end becomes the next start, so Move(10, 10), Draw(50, 10), Draw(50, 40) gives two joined
    // lines.
    record->penPosition = QPoint(x, y);
}

// Takes the centre and the two radii, and leaves the pen position where it was.
void DrawEllipse(RastPort *rp, int16_t cx, int16_t cy, int16_t rx, int16_t ry)
{
    twqt::WindowRecord *record = WindowOf(rp);
    if (record == nullptr)
        return;
    add(record, twqt::DrawItem{.kind = twqt::DrawItem::Kind::Ellipse,
                               .x = cx,
                               .y = cy,
                               .x2 = rx,
                               .y2 = ry,
                               .frontPen = record->aPen,
                               .backPen = 0,
                               .drawMode = JAM1,
                               .text = {},
                               .font = {}});
}
