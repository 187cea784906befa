// The table window over a model of the rows added, a sorting and filtering
// proxy in front of it and a table view. Rows the caller adds wait in a
// batch until the next pump, so that a large table grows in a few model
// updates instead of one per row.
#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/qt_private.h"
#include "platform/table_window.h"
#include "platform/test_seams.h"

namespace
{

// How long the caller may fill between two looks at the user's input: short
// enough that typing and scrolling feel immediate.
constexpr qint64 kPumpIntervalMs = 30;
constexpr int kWidestColumn = 260; // a long title or path is cut, the user may widen it
constexpr int kWindowWidth = 1200;
// Place takes these sizes as upper limits, and less on a small screen.
constexpr int kWindowHeight = 560;

// One row as the caller gave it. cells and values both have one entry for each cell column, so one
// column number indexes either; a text column's value stays -1.
struct TableRow {
    std::vector<QString> cells;
    QString problems;           // lines split by '\n'; empty: none
    QString haystack;           // every cell and the problems, case-folded, for the filter
    std::vector<qint64> values; // the number columns' sort values, -1 for no number
};

// "74:13" is 4453, "12" is 12; anything else (empty too) has no value.
qint64 NumberValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return -1;
    // Each ':' moves the finished group into value, times 60. "74:13" leaves value 74 and group
    // 13, and the return gives 74 * 60 + 13 = 4453; "1:02:03" gives 3723.
    qint64 value = 0;
    qint64 group = 0;
    bool digits = false;
    for (const QChar c : trimmed) {
        if (c.isDigit()) {
            // Capped at 2^40, so that a long run of digits cannot overflow the group at the next
            // multiplication by ten.
            group = std::min<qint64>(group * 10 + c.digitValue(), qint64{1} << 40);
            digits = true;
        } else if (c == QLatin1Char(':') && digits) {
            // A colon needs a digit before it and the text must end in one: ":5", "5::3" and "5:"
            // all give -1.
            value = value * 60 + group;
            group = 0;
            digits = false;
        } else {
            return -1;
        }
    }
    return digits ? value * 60 + group : -1;
}

// Every cell and the problems, case-folded, for the filter.
QString Haystack(const TableRow &row)
{
    // This is a stored copy, so it has to be built again whenever a cell or the problems of the
    // row change.
    QString haystack;
    for (const QString &cell : row.cells) {
        haystack += cell;
        haystack += QChar(0x1f); // no word of the filter reaches across two cells
    }
    haystack += row.problems;
    return haystack.toCaseFolded();
}

// Rows are only ever appended here, never moved or removed, so a row's index is its place in the
// order added. The chosen row and AddTableRowProblems rely on that; sorting and filtering happen
// in the proxy alone.
class RowModel : public QAbstractTableModel
{
  public:
    std::vector<TableColumn> columns; // titles copied into columnTitles
    std::vector<QString> columnTitles;
    QString problemsTitle; // empty: no problems column
    std::vector<TableRow> rows;

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        // The problems column, if it has a title, comes after the cell columns, so its index
        // equals cellColumns().
        return parent.isValid() ? 0 : cellColumns() + (problemsTitle.isEmpty() ? 0 : 1);
    }
    int cellColumns() const { return static_cast<int>(columns.size()); }
    bool isNumber(int column) const
    {
        // The first test also covers the problems column, whose index lies just past the end of
        // columns.
        return column < cellColumns() && columns[static_cast<size_t>(column)].kind == TableColumnKind::Number;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= static_cast<int>(rows.size()))
            return {};
        const TableRow &row = rows[static_cast<size_t>(index.row())];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            if (column < cellColumns())
                return row.cells[static_cast<size_t>(column)];
            // A cell shows one line, so the problems are joined with "; " here, while the tooltip
            // keeps one per line.
            return QString(row.problems).replace(QLatin1Char('\n'), QLatin1String("; "));
        case Qt::ToolTipRole:
            if (!row.problems.isEmpty())
                return row.problems;
            return {};
        case Qt::DecorationRole:
            // The icon sits in the first column, so a row with problems is marked even when there
            // is no problems column.
            if (column == 0 && !row.problems.isEmpty())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            return {};
        case Qt::TextAlignmentRole:
            if (isNumber(column))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        if (section < cellColumns())
            return columnTitles[static_cast<size_t>(section)];
        return problemsTitle;
    }
    // Announces the whole row, since new problems change the icon in the first column, the tooltip
    // of every column and the problems text. The proxy hears it too and filters and sorts the row
    // anew.
    void changed(int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount({}) - 1)); }
    // Moves the batch behind the rows present and leaves it empty for the next one. With 3 rows
    // present and 2 in the batch, rows 3 to 4 are announced.
    void append(std::vector<TableRow> &batch)
    {
        // An empty range would have its last row before its first, which beginInsertRows does not
        // accept.
        if (batch.empty())
            return;
        const int first = static_cast<int>(rows.size());
        beginInsertRows({}, first, first + static_cast<int>(batch.size()) - 1);
        std::move(batch.begin(), batch.end(), std::back_inserter(rows));
        endInsertRows();
        batch.clear();
    }
};

// Sorts number columns by value and text without regard to case, equal rows
// in the order added; keeps the rows holding every word of the filter.
class RowFilter : public QSortFilterProxyModel
{
  public:
    // Keeps the model pointer as well, because filtering and sorting read the rows directly rather
    // than through data(), whose texts are made for display.
    explicit RowFilter(RowModel *model) : rows(model) { setSourceModel(model); }

    void setWords(const QString &filter)
    {
        // Folded as the haystack is, so that a plain contains ignores case. An empty filter gives
        // no words, and then every row passes.
        words = filter.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        // The words may stand in any order and in different cells, and each may be just a part of
        // a longer word.
        const QString &haystack = rows->rows[static_cast<size_t>(sourceRow)].haystack;
        return std::all_of(words.begin(), words.end(),
                           [&](const QString &w) { return haystack.contains(w); });
    }
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Both indexes belong to the source model, so their rows index the vector without mapping.
        const TableRow &a = rows->rows[static_cast<size_t>(left.row())];
        const TableRow &b = rows->rows[static_cast<size_t>(right.row())];
        const int column = left.column();
        int order = 0;
        if (rows->isNumber(column)) {
            // A cell without a number has -1 and so comes before 0 in ascending order.
            const qint64 x = a.values[static_cast<size_t>(column)], y = b.values[static_cast<size_t>(column)];
            order = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const QString &x =
                column < rows->cellColumns() ? a.cells[static_cast<size_t>(column)] : a.problems;
            const QString &y =
                column < rows->cellColumns() ? b.cells[static_cast<size_t>(column)] : b.problems;
            order = x.compare(y, Qt::CaseInsensitive);
        }
        // The row number decides between equal cells, so no two rows compare as equal.
        return order != 0 ? order < 0 : left.row() < right.row();
    }

  private:
    RowModel *rows;
    QStringList words;
};

// Return and Enter choose the current row, in the table and in the filter
// field; the filter field hands the keys that move through rows on to the table.
class KeyRouter : public QObject
{
  public:
    KeyRouter(QObject *parent, QTableView *table, std::function<void()> onChoose)
        : QObject(parent), view(table), choose(std::move(onChoose))
    {
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Runs before the watched widget sees the event: true ends the event here, false lets the
        // widget handle it as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The forwarded key passes this same filter again, now with the table as the watched
            // object, and goes on to the table's own handling. Without this test it would be sent
            // round without end.
            if (watched != view) {
                QCoreApplication::sendEvent(view, event);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

  private:
    QTableView *view;
    std::function<void()> choose;
};

} // namespace

// The dialog owns the model, the proxy and the widgets as its children, so the plain pointers are
// valid as long as it is and must not be deleted separately.
struct TableWindow {
    std::unique_ptr<QDialog> dialog;
    RowModel *model = nullptr;
    RowFilter *filter = nullptr;
    QTableView *view = nullptr;
    QLineEdit *field = nullptr;
    QLabel *count = nullptr;
    QString countText, fillingText, title;
    // Rows not yet in the model. They continue its numbering: batch[0] will become the row after
    // the model's last.
    std::vector<TableRow> batch;
    QElapsedTimer sincePump;
    // True until RunTableWindow: the count carries the filling text, and the column widths are not
    // final.
    bool filling = true;
    // Set when the dialog finishes, whether by a choice or by closing, which can happen while the
    // caller is still adding rows.
    bool done = false;
    bool widthsSet = false;
    bool settingWidths = false; // the widths being set are not the user's
    bool userWidths = false;    // the user dragged a column's edge
    // The row in the order added, not as shown; -1 while none is chosen and after a window closed
    // without a choice.
    int32_t chosen = -1;
};

namespace
{

void ShowCount(TableWindow *t)
{
    // The two "%d" of the text, in order, without handing it to printf.
    QString text = t->countText;
    // Rows shown first, then rows in the model; those still in the batch are not counted. "%d /
    // %d" with 3 of 10 shown becomes "3 / 10".
    const std::array<qsizetype, 2> numbers = {t->filter->rowCount(),
                                              static_cast<qsizetype>(t->model->rows.size())};
    // The search goes on behind the digits just put in. A text with a single "%d" gets the shown
    // number only, and one without any stays as it is.
    qsizetype from = 0;
    for (const qsizetype number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(number);
        text.replace(at, 2, digits);
        from = at + digits.size();
    }
    if (t->filling && !t->fillingText.isEmpty())
        text += QLatin1Char(' ') + t->fillingText;
    t->count->setText(text);
}

// The first shown row becomes the current one when none is.
void KeepACurrentRow(TableWindow *t)
{
    // Return in the filter field chooses the current row, so there has to be one before the user
    // ever touches the table.
    if (!t->view->currentIndex().isValid() && t->filter->rowCount() > 0)
        t->view->setCurrentIndex(t->filter->index(0, 0));
}

// Widths that fit the rows shown, at the first rows and again once all are
// in, unless the user has set a width by then.
void SetColumnWidths(TableWindow *t, bool last)
{
    // With no rows nothing is marked as set, so the first rows to arrive still get their widths.
    if (t->model->rows.empty() || t->userWidths || (t->widthsSet && !last))
        return;
    t->widthsSet = true;
    // Each width set below makes the header emit sectionResized; the flag keeps its handler from
    // taking that for the user's drag.
    t->settingWidths = true;
    t->view->resizeColumnsToContents();
    for (int c = 0; c < t->model->columnCount({}); ++c)
        t->view->setColumnWidth(c, std::min(t->view->columnWidth(c), kWidestColumn));
    t->settingWidths = false;
}

// The rows go in first, because the widths, the current row and the count are all taken from what
// the model then holds. An empty batch is no reason to skip the rest: the last call still has to
// settle widths and count.
void Flush(TableWindow *t)
{
    t->model->append(t->batch);
    SetColumnWidths(t, !t->filling);
    KeepACurrentRow(t);
    ShowCount(t);
}

void Choose(TableWindow *t)
{
    QModelIndex current = t->view->currentIndex();
    if (!current.isValid())
        return; // nothing shown: Return does nothing
    // The view counts rows as sorted and filtered, the caller as added, so the index is mapped
    // back: the row added as number 7 gives 7 even when it is shown at the top. It is stored
    // before accept, which ends the dialog.
    t->chosen = t->filter->mapToSource(current).row();
    t->dialog->accept();
}

QString FieldLabel(const char *label)
{
    QString text = twqt::FromText(label);
    // Doubled before the marker is set, or the marker itself would be doubled. "R&D _name" becomes
    // "R&&D &name": the first underscore marks the shortcut letter, and further ones stay as they
    // are.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int marker = text.indexOf(QLatin1Char('_'));
    if (marker >= 0)
        text[marker] = QLatin1Char('&');
    return text;
}

void Place(QDialog *dialog, QWidget *parent)
{
    const QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most nine tenths of the room: a screen 1000 wide gives 900, one 1920 wide the full 1200.
    const int width = std::min(kWindowWidth, room.width() * 9 / 10);
    const int height = std::min(kWindowHeight, room.height() * 9 / 10);
    dialog->resize(width, height);
    const QRect over = parent != nullptr ? parent->frameGeometry() : room;
    QRect frame(0, 0, width, height);
    frame.moveCenter(over.center());
    // Centred over the parent, then pushed back onto the screen. With room from 0 to 1919 and a
    // width of 1200 the left edge stays within 0 to 719. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp requires.
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - width)));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - height)));
    dialog->move(frame.topLeft());
}

SeamTableShown Shown(const TableWindow *t)
{
    SeamTableShown shown;
    shown.title = twqt::ToText(t->title);
    for (int c = 0; c < t->model->columnCount({}); ++c)
        shown.columns.push_back(
            twqt::ToText(t->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    for (int r = 0; r < t->filter->rowCount(); ++r) {
        // Goes through the proxy, so the rows are recorded in the order and selection the user
        // would see.
        const TableRow &row =
            t->model->rows[static_cast<size_t>(t->filter->mapToSource(t->filter->index(r, 0)).row())];
        std::vector<std::string> cells;
        for (const QString &cell : row.cells)
            cells.push_back(twqt::ToText(cell));
        shown.rows.push_back(std::move(cells));
        shown.problems.push_back(twqt::ToText(row.problems));
    }
    shown.total = static_cast<int32_t>(t->model->rows.size());
    shown.count = twqt::ToText(t->count->text());
    return shown;
}

// A queued answer drives the window as the user would: the filter typed,
// the column's title clicked, the row made current and Return pressed.
bool Answered(TableWindow *t)
{
    // Returns false only when a user has to answer, and RunTableWindow then runs the dialog. In
    // strict mode without an answer the table is recorded and rejected, which leaves chosen at -1.
    SeamTableAnswer answer;
    if (!twqt::TakeTableAnswer(&answer)) {
        if (!twqt::ResponderStrict())
            return false;
        twqt::RecordTable(Shown(t));
        t->dialog->reject();
        return true;
    }
    // Emits textChanged, whose handler filters and recounts before setText returns, so the rows
    // read below are already the filtered ones.
    t->field->setText(twqt::FromText(answer.filter.c_str()));
    if (answer.sortColumn >= 0)
        t->view->sortByColumn(answer.sortColumn,
                              answer.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Recorded after filtering and sorting but before the pick, so a test sees the very rows that
    // pick counts.
    twqt::RecordTable(Shown(t));
    // pick is a position among the shown rows, from 0. A negative one, or one past the last shown
    // row, closes the window without a choice.
    if (answer.pick < 0 || answer.pick >= t->filter->rowCount()) {
        t->dialog->reject();
        return true;
    }
    t->view->setCurrentIndex(t->filter->index(answer.pick, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Passes through the KeyRouter like a typed key, so Choose sets the row and accepts the
    // dialog.
    QCoreApplication::sendEvent(t->view, &press);
    return true;
}

} // namespace

// Builds and shows the still empty window and returns before anything is chosen. The caller then
// adds rows, pumps, runs it and finally hands it to CloseTableWindow. Null means that the layout
// has no columns or that there is no connection.
TableWindow *OpenTableWindow(const TableWindowLayout *layout)
{
    if (layout == nullptr || layout->columns == nullptr || layout->columnCount <= 0 || !twqt::Connected())
        return nullptr;
    auto t = std::make_unique<TableWindow>();
    const twqt::WindowRecord *parentRecord = twqt::RecordOf(layout->parent);
    QWidget *parent = parentRecord != nullptr ? parentRecord->widget.data() : nullptr;
    t->dialog = std::make_unique<QDialog>(parent);
    QDialog *dialog = t->dialog.get();
    t->title = twqt::FromText(layout->title);
    dialog->setWindowTitle(t->title);
    dialog->setSizeGripEnabled(true);
    // Set explicitly because the window is first opened with show, and the other windows must be
    // blocked during filling too.
    dialog->setWindowModality(Qt::ApplicationModal);

    t->model = new RowModel;
    t->model->setParent(dialog);
    for (int32_t c = 0; c < layout->columnCount; ++c) {
        t->model->columns.push_back(layout->columns[c]);
        t->model->columnTitles.push_back(twqt::FromText(layout->columns[c].title));
    }
    t->model->problemsTitle = twqt::FromText(layout->problemsTitle);
    t->filter = new RowFilter(t->model);
    t->filter->setParent(dialog);
    t->countText = twqt::FromText(layout->countText != nullptr ? layout->countText : "%d / %d");
    t->fillingText = twqt::FromText(layout->fillingText);

    auto *column = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    column->addLayout(top);
    auto *label = new QLabel(FieldLabel(layout->filterLabel), dialog);
    t->field = new QLineEdit(dialog);
    t->field->setObjectName(QStringLiteral("tableFilter"));
    // No clear button: its fade animation outlives a window closed within
    // its 160 ms (a filter typed and Return pressed at once) and is leaked.
    label->setBuddy(t->field);
    t->count = new QLabel(dialog);
    t->count->setObjectName(QStringLiteral("tableCount"));
    top->addWidget(label);
    top->addWidget(t->field, 1);
    top->addWidget(t->count);

    t->view = new QTableView(dialog);
    t->view->setObjectName(QStringLiteral("tableView"));
    t->view->setModel(t->filter);
    t->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->view->setSelectionMode(QAbstractItemView::SingleSelection);
    t->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->view->setWordWrap(false);
    t->view->setTextElideMode(Qt::ElideMiddle);
    t->view->verticalHeader()->hide();
    // Rows of one height: the view never measures all of them.
    t->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->view->verticalHeader()->setDefaultSectionSize(t->view->fontMetrics().height() + 6);
    t->view->horizontalHeader()->setStretchLastSection(true);
    t->view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // the order added until a click
    // Turning sorting on sorts at once by the header's indicator, so the -1 has to be set before
    // this.
    t->view->setSortingEnabled(true);
    column->addWidget(t->view, 1);

    // The handlers keep this plain pointer. release() at the end hands the same object to the
    // caller, so it stays valid until CloseTableWindow.
    TableWindow *raw = t.get();
    auto *router = new KeyRouter(dialog, t->view, [raw] { Choose(raw); });
    t->view->installEventFilter(router);
    t->field->installEventFilter(router);
    QObject::connect(t->view, &QTableView::doubleClicked, dialog, [raw](const QModelIndex &index) {
        // Choose reads the current row, so the row clicked is made current first.
        raw->view->setCurrentIndex(index);
        Choose(raw);
    });
    QObject::connect(t->field, &QLineEdit::textChanged, dialog, [raw](const QString &text) {
        // Filter first: the current row, the scrolling and the count all depend on which rows are
        // left.
        raw->filter->setWords(text);
        KeepACurrentRow(raw);
        if (raw->view->currentIndex().isValid())
            raw->view->scrollTo(raw->view->currentIndex());
        ShowCount(raw);
    });
    // The view connected its own sorting to this signal when sorting was enabled above, so the
    // rows are already in their new order when this scrolls to the current one.
    QObject::connect(t->view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, dialog, [raw] {
        if (raw->view->currentIndex().isValid())
            raw->view->scrollTo(raw->view->currentIndex());
    });
    // The last column stretches with the window: only the others are the user's.
    QObject::connect(t->view->horizontalHeader(), &QHeaderView::sectionResized, dialog, [raw](int section) {
        // Resizes before the first widths are set come from the layout, not from the user, and do
        // not count.
        if (!raw->settingWidths && raw->widthsSet && section < raw->model->columnCount({}) - 1)
            raw->userWidths = true;
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [raw] { raw->done = true; });

    ShowCount(t.get());
    Place(dialog, parent);
    dialog->show();
    t->field->setFocus();
    QCoreApplication::processEvents();
    // Started after the first events are handled, so the caller gets a full interval before the
    // first pump does any work.
    t->sincePump.start();
    return t.release();
}

// Only queues the row; it shows after a later pump or at the run. cells must hold a pointer for
// each column of the layout, and a null one gives an empty cell. False tells the caller that the
// window is closed and filling can stop.
bool AddTableRow(TableWindow *table, const char *const *cells, const char *problems)
{
    if (table == nullptr || table->done)
        return false;
    TableRow row;
    const int columns = table->model->cellColumns();
    row.cells.reserve(static_cast<size_t>(columns));
    row.values.assign(static_cast<size_t>(columns), -1);
    for (int c = 0; c < columns; ++c) {
        row.cells.push_back(twqt::FromText(cells != nullptr && cells[c] != nullptr ? cells[c] : ""));
        if (table->model->isNumber(c))
            row.values[static_cast<size_t>(c)] = NumberValue(row.cells.back());
    }
    row.problems = twqt::FromText(problems != nullptr ? problems : "");
    row.haystack = Haystack(row);
    table->batch.push_back(std::move(row));
    return true;
}

// row counts from 0 in the order added, across the model and the batch. With 100 rows in the
// model, row 105 is batch[5]. A number beyond both is ignored.
void AddTableRowProblems(TableWindow *table, int32_t row, const char *problems)
{
    if (table == nullptr || row < 0 || problems == nullptr || problems[0] == '\0')
        return;
    const size_t shown = table->model->rows.size();
    TableRow *target = nullptr;
    if (static_cast<size_t>(row) < shown)
        target = &table->model->rows[static_cast<size_t>(row)];
    else if (static_cast<size_t>(row) - shown < table->batch.size())
        target = &table->batch[static_cast<size_t>(row) - shown];
    if (target == nullptr)
        return;
    // Adds to earlier problems rather than replacing them, one per line.
    if (!target->problems.isEmpty())
        target->problems += QLatin1Char('\n');
    target->problems += twqt::FromText(problems);
    // Has to come before changed, since the proxy filters the row by its haystack on that signal.
    target->haystack = Haystack(*target);
    // A row still in the batch is unknown to the model, so there is nothing to announce.
    if (static_cast<size_t>(row) < shown)
        table->model->changed(row);
}

// Cheap enough to call after every row: within the interval it returns true and does nothing.
// False means that the window is closed or null.
bool PumpTableWindow(TableWindow *table)
{
    if (table == nullptr || table->done)
        return false;
    if (table->sincePump.elapsed() < kPumpIntervalMs)
        return true;
    Flush(table);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Restarted after the events, so the time spent drawing does not use up the caller's next
    // interval.
    table->sincePump.start();
    // Read again because the events just handled may have chosen a row or closed the window.
    return !table->done;
}

// Blocks until the window is finished and returns the row in the order added, or -1. If the user
// chose or closed during filling, that result is returned without opening the dialog again. The
// window still has to be closed by the caller.
int32_t RunTableWindow(TableWindow *table)
{
    if (table == nullptr)
        return -1;
    if (!table->done) {
        // Cleared before the flush, which then drops the filling text and fits the widths to all
        // the rows.
        table->filling = false;
        Flush(table);
        if (!Answered(table))
            table->dialog->exec();
    }
    return table->chosen;
}

// Frees the dialog together with its model, proxy and widgets; null does nothing. The pointer must
// not be used afterwards.
void CloseTableWindow(TableWindow *table)
{
    delete table;
}
