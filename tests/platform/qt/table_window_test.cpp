// The table window driven as a user drives it: rows coming in while it is
// open, a click on a column's title, typing into the filter, Return, a
// double click, Escape; and the responder that answers it in other tests.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/table_window.h"
#include "support/qt_fixture.h"

namespace
{

// Drives the table window through its whole life: open it from a layout, add rows while pumping
// its events, run it until the user picks a row or leaves, and close it at teardown.
// RunTableWindow blocks, so each test first schedules its clicks and keys with whenRunning, and
// they run inside that call. A picked row is reported by its index in the order added, whatever
// the sorting or filter, and -1 means no pick. Most tests share the four rows below, whose indexes
// 0 to 3 are the numbers they expect.
struct Row {
    const char *name, *size, *length, *problems;
};
// Sizes and lengths that sort differently as text and as numbers.
const std::vector<Row> kRows = {
    {"beta", "10", "3:05", ""},
    {"Alpha", "9", "12:00", "title is a placeholder"},
    {"gamma", "100", "0:59", ""},
    {"alpha two", "", "74:13", "line 3 is too long\nnot UTF-8"},
};

// The window puts a problems column after these three, so tests reach it as column 3. Number
// covers plain numbers and minutes:seconds alike.
const std::array kColumns = {TableColumn{"Name", TableColumnKind::Text},
                             TableColumn{"Size", TableColumnKind::Number},
                             TableColumn{"Length", TableColumnKind::Number}};

// Fixture that opens table windows, plays the user in them and closes them after each test.
class TableWindows : public QtWindowing
{
  protected:
    // The returned layout points at kColumns and string literals, which outlive every test, so it
    // can be handed around by value.
    TableWindowLayout layout(Window *parent = nullptr) const
    {
        // The count text takes the rows shown and then the total. The filling text is appended
        // while rows are still coming, as in "0 of 0 entries (reading)".
        return TableWindowLayout{.parent = parent,
                                 .title = "Collection: /tmp/db",
                                 .columns = kColumns.data(),
                                 .columnCount = static_cast<int32_t>(kColumns.size()),
                                 .problemsTitle = "Problems",
                                 .filterLabel = "_Filter:",
                                 .countText = "%d of %d entries",
                                 .fillingText = "(reading)"};
    }
    // The window with the rows in, pumped after each as a filling caller does.
    TableWindow *openWith(const std::vector<Row> &rows)
    {
        const TableWindowLayout s = layout();
        TableWindow *table = OpenTableWindow(&s);
        if (table == nullptr)
            return nullptr;
        // Listed before any row goes in, so teardown closes the window even when the test stops
        // early.
        tables_.push_back(table);
        for (const Row &r : rows) {
            // The cells must stand in the order of kColumns; problems travel separately and are
            // not a cell here.
            const char *cells[] = {r.name, r.size, r.length};
            // Either call returns false once the window takes no more, and the window is then
            // returned with the rows it has so far.
            if (!AddTableRow(table, cells, r.problems) || !PumpTableWindow(table))
                break;
        }
        return table;
    }
    void TearDown() override
    {
        // Closing happens only here, so a table's handle stays valid after RunTableWindow has
        // returned.
        for (TableWindow *t : tables_)
            CloseTableWindow(t);
        tables_.clear();
        QtWindowing::TearDown();
    }

    // Runs the check on the window as soon as RunTableWindow shows it.
    static void whenRunning(std::function<void(QDialog *, QTableView *, QLineEdit *)> check)
    {
        // A zero timer fires only once events are processed, so this must be called before
        // RunTableWindow. The check is copied into the timer, while locals it captures by
        // reference stay alive because the test is blocked in the run.
        QTimer::singleShot(0, [check] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr ||
                dialog->findChild<QTableView *>(QStringLiteral("tableView")) == nullptr) {
                ADD_FAILURE() << "no table window";
                return;
            }
            check(dialog, dialog->findChild<QTableView *>(QStringLiteral("tableView")),
                  dialog->findChild<QLineEdit *>(QStringLiteral("tableFilter")));
            // A window the check left open fails the test instead of hanging it.
            QTimer::singleShot(5000, dialog, [dialog] {
                // The dialog is the timer's context object, so the timer is dropped if the dialog
                // is destroyed first. A dialog that has merely been closed is no longer visible
                // and is left alone.
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "the table window stayed open";
                    dialog->reject();
                }
            });
        });
    }
    static void clickTitle(QTableView *view, int column)
    {
        QHeaderView *header = view->horizontalHeader();
        // The middle of the title is used because a press near a section's edge would start a
        // resize. The viewport position also allows for scrolling.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The first column as shown, top to bottom.
    static std::vector<std::string> names(const QTableView *view)
    {
        // The view's own model holds just the rows that pass the filter, in sorted order, so
        // walking it gives what the user sees.
        std::vector<std::string> shown;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            shown.push_back(view->model()->index(r, 0).data().toString().toStdString());
        return shown;
    }
    static std::string count(const QDialog *dialog)
    {
        return dialog->findChild<QLabel *>(QStringLiteral("tableCount"))->text().toStdString();
    }

    // Every window the test opened; TearDown closes them.
    std::vector<TableWindow *> tables_;
};

using Names = std::vector<std::string>;

TEST_F(TableWindows, ClickingATitleSortsByThatColumnAndAgainTurnsTheOrder)
{
    struct Case {
        const char *name;
        int column, clicks;
        Names shown;
    };
    // Sizes compare as numbers: empty, 9, 10, 100, where text order would put 100 before 9.
    // Lengths compare as time: 0:59, 3:05, 12:00, 74:13. In the last case beta and gamma both have
    // no problems, and turning the order turns them too, so gamma comes before beta.
    const std::array cases = {
        Case{"as_added_before_a_click", 0, 0, {"beta", "Alpha", "gamma", "alpha two"}},
        Case{"text_without_regard_to_case", 0, 1, {"Alpha", "alpha two", "beta", "gamma"}},
        Case{"text_turned", 0, 2, {"gamma", "beta", "alpha two", "Alpha"}},
        Case{"numbers_by_value_empty_first", 1, 1, {"alpha two", "Alpha", "beta", "gamma"}},
        Case{"lengths_by_minutes_and_seconds", 2, 1, {"gamma", "beta", "Alpha", "alpha two"}},
        Case{"lengths_turned", 2, 2, {"alpha two", "Alpha", "beta", "gamma"}},
        Case{"problems_turned_equal_rows_too", 3, 2, {"Alpha", "alpha two", "gamma", "beta"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no sorting is carried over from the one before.
        TableWindow *table = openWith(kRows);
        ASSERT_NE(table, nullptr);
        Names shown;
        whenRunning([&](QDialog *dialog, QTableView *view, QLineEdit *) {
            for (int i = 0; i < c.clicks; ++i)
                clickTitle(view, c.column);
            // Read before Escape, while the dialog still shows the rows.
            shown = names(view);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(RunTableWindow(table), -1);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(TableWindows, TypingFiltersOverEveryColumnAndCountsTheRowsShown)
{
    struct Case {
        const char *name;
        const char *typed;
        Names shown;
        const char *count;
    };
    // The words typed are looked for separately and all must be found, each in any cell. "alpha
    // 12:00" therefore drops alpha two, whose length is 74:13, and "beta10" finds nothing although
    // beta's size is 10. A part of a cell is enough, as "74:1" shows.
    const std::array cases = {
        Case{"nothing_typed", "", {"beta", "Alpha", "gamma", "alpha two"}, "4 of 4 entries"},
        Case{"without_regard_to_case", "ALPHA", {"Alpha", "alpha two"}, "2 of 4 entries"},
        Case{"a_number_column", "100", {"gamma"}, "1 of 4 entries"},
        Case{"a_length", "74:1", {"alpha two"}, "1 of 4 entries"},
        Case{"the_problems_too", "placeholder", {"Alpha"}, "1 of 4 entries"},
        Case{"every_word_somewhere", "alpha 12:00", {"Alpha"}, "1 of 4 entries"},
        Case{"a_word_never_spans_two_cells", "beta10", {}, "0 of 4 entries"},
        Case{"nothing_matches", "zzz", {}, "0 of 4 entries"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableWindow *table = openWith(kRows);
        ASSERT_NE(table, nullptr);
        Names shown, cleared;
        std::string counted;
        whenRunning([&](QDialog *dialog, QTableView *view, QLineEdit *field) {
            // The rows are read right after the last key with no wait, so the filter has to take
            // effect as each key is handled.
            QTest::keyClicks(field, QString::fromUtf8(c.typed));
            shown = names(view);
            counted = count(dialog);
            // Cleared within the same run, to show that filtered rows are only hidden and not
            // lost.
            field->clear();
            cleared = names(view);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(RunTableWindow(table), -1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(counted, c.count);
        EXPECT_EQ(cleared.size(), kRows.size()) << "an empty filter shows every row again";
    }
}

TEST_F(TableWindows, ReturnOrADoubleClickReportsTheRowInTheOrderAdded)
{
    struct Case {
        const char *name;
        std::function<void(QDialog *, QTableView *, QLineEdit *)> act;
        int32_t row;
    };
    // The expected row is an index into kRows, not the place on screen; -1 stands for each way of
    // leaving without a pick.
    const std::array cases = {
        Case{"return_on_the_first_row",
             [](QDialog *, QTableView *view, QLineEdit *) { QTest::keyClick(view, Qt::Key_Return); }, 0},
        Case{"sorted_then_down_and_return",
             [](QDialog *, QTableView *view, QLineEdit *) {
                 clickTitle(view, 1); // alpha two, Alpha, beta, gamma
                 // Sorting can move the current row, so it is set to the top first. Down then
                 // reaches the second row shown, Alpha, which was added as row 1.
                 view->setCurrentIndex(view->model()->index(0, 0));
                 QTest::keyClick(view, Qt::Key_Down);
                 QTest::keyClick(view, Qt::Key_Return);
             },
             1},
        Case{"return_in_the_filter_takes_the_first_shown",
             [](QDialog *, QTableView *, QLineEdit *field) {
                 // Only gamma is left, and Return takes it without a row being selected first. It
                 // was added as row 2.
                 QTest::keyClicks(field, QStringLiteral("gam"));
                 QTest::keyClick(field, Qt::Key_Return);
             },
             2},
        Case{"arrows_in_the_filter_move_through_the_rows",
             [](QDialog *, QTableView *, QLineEdit *field) {
                 // This leaves Alpha (row 1) and alpha two (row 3). Down goes from the first to
                 // the second while the field keeps the keyboard, and Enter on the keypad works
                 // like Return.
                 QTest::keyClicks(field, QStringLiteral("alpha"));
                 QTest::keyClick(field, Qt::Key_Down);
                 QTest::keyClick(field, Qt::Key_Enter);
             },
             3},
        Case{"double_click",
             [](QDialog *, QTableView *view, QLineEdit *) {
                 // A cell in the second column, since a double click counts anywhere in the row.
                 const QRect cell = view->visualRect(view->model()->index(2, 1));
                 // What a double click delivers: a click, then the second press as a double click.
                 QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                 QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
             },
             2},
        Case{"return_with_nothing_shown_does_nothing",
             [](QDialog *dialog, QTableView *, QLineEdit *field) {
                 // With no row shown there is nothing for Return to report, so Escape is sent to
                 // end the run if the dialog is still open.
                 QTest::keyClicks(field, QStringLiteral("zzz"));
                 QTest::keyClick(field, Qt::Key_Return);
                 if (dialog->isVisible())
                     QTest::keyClick(dialog, Qt::Key_Escape);
             },
             -1},
        Case{"escape",
             [](QDialog *dialog, QTableView *, QLineEdit *) { QTest::keyClick(dialog, Qt::Key_Escape); }, -1},
        Case{"close_button", [](QDialog *dialog, QTableView *, QLineEdit *) { dialog->close(); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableWindow *table = openWith(kRows);
        ASSERT_NE(table, nullptr);
        whenRunning(c.act);
        EXPECT_EQ(RunTableWindow(table), c.row);
        EXPECT_FALSE(AddTableRow(table, nullptr, nullptr)) << "a done window takes no rows";
    }
}

TEST_F(TableWindows, ARowWithProblemsIsMarkedAndSaysThem)
{
    TableWindow *table = openWith(kRows);
    ASSERT_NE(table, nullptr);
    whenRunning([&](QDialog *dialog, QTableView *view, QLineEdit *) {
        const QAbstractItemModel *m = view->model();
        // The three columns of the layout and the problems column. A failed ASSERT leaves only
        // this lambda, so Escape is not sent and the five-second timer in whenRunning ends the
        // run.
        ASSERT_EQ(m->columnCount(), 4);
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Problems"));
        EXPECT_TRUE(m->index(0, 0).data(Qt::DecorationRole).isNull()) << "a good row has no mark";
        EXPECT_TRUE(m->index(0, 0).data(Qt::ToolTipRole).isNull());
        EXPECT_FALSE(m->index(1, 0).data(Qt::DecorationRole).isNull());
        // The tooltip keeps one problem per line, while the problems cell below joins them with ";
        // " to fit on a single line.
        EXPECT_EQ(m->index(3, 2).data(Qt::ToolTipRole).toString(),
                  QStringLiteral("line 3 is too long\nnot UTF-8"))
            << "every cell of the row says every problem";
        EXPECT_EQ(m->index(3, 3).data().toString(), QStringLiteral("line 3 is too long; not UTF-8"));
        // The role may also hold a vertical flag, so only the right-align bit is compared.
        EXPECT_EQ(m->index(1, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight)
            << "numbers are right-aligned";
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Collection: /tmp/db"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunTableWindow(table), -1);
}

TEST_F(TableWindows, ProblemsFoundLaterMarkTheRowAndAreFiltered)
{
    const TableWindowLayout s = layout();
    TableWindow *table = OpenTableWindow(&s);
    ASSERT_NE(table, nullptr);
    tables_.push_back(table);
    // Filled without pumping, unlike openWith, so that the first late problem meets a row that is
    // not in the view yet.
    for (const Row &r : kRows) {
        const char *cells[] = {r.name, r.size, r.length};
        ASSERT_TRUE(AddTableRow(table, cells, r.problems));
    }
    AddTableRowProblems(table, 2, "also in rock"); // not shown yet: still in the batch
    QTest::qWait(40);                              // the next pump shows the rows
    ASSERT_TRUE(PumpTableWindow(table));
    // Alpha already has a problem, so the new text is joined to the old one, while beta has none
    // and becomes marked for the first time.
    AddTableRowProblems(table, 1, "also in jazz"); // shown, with a problem before
    AddTableRowProblems(table, 0, "also in jazz");
    AddTableRowProblems(table, 0, "");        // nothing to add
    AddTableRowProblems(table, 99, "nobody"); // no such row: nothing
    whenRunning([&](QDialog *dialog, QTableView *view, QLineEdit *field) {
        const QAbstractItemModel *m = view->model();
        EXPECT_FALSE(m->index(0, 0).data(Qt::DecorationRole).isNull());
        EXPECT_EQ(m->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("also in jazz"));
        EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("title is a placeholder; also in jazz"));
        EXPECT_EQ(m->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("also in rock"));
        // The late problems for other rows, and for row 99, must leave this row's own text as it
        // was.
        EXPECT_TRUE(m->index(3, 3).data().toString().endsWith(QStringLiteral("not UTF-8")));
        // The filter must also see problems that came after the row. Alpha two stays out: its
        // problems contain "in", within "line", but not "also".
        QTest::keyClicks(field, QStringLiteral("also in"));
        EXPECT_EQ(names(view), (Names{"beta", "Alpha", "gamma"}));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunTableWindow(table), -1);
}

TEST_F(TableWindows, ColumnsFitTheRowsOnceAllAreInUnlessTheUserSetAWidth)
{
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "dragged" : "left alone");
        const TableWindowLayout s = layout();
        TableWindow *table = OpenTableWindow(&s);
        ASSERT_NE(table, nullptr);
        tables_.push_back(table);
        // The dialog is modal from the moment it opens, so it can be found before RunTableWindow
        // is called.
        auto *view = QApplication::activeModalWidget()->findChild<QTableView *>(QStringLiteral("tableView"));
        const char *first[] = {"a", "1", "0:01"};
        ASSERT_TRUE(AddTableRow(table, first, nullptr));
        // Without the wait the row could still be in the batch at the pump, and the width read
        // below would not be one fitted to it.
        QTest::qWait(40);
        ASSERT_TRUE(PumpTableWindow(table));
        const int narrow = view->columnWidth(0);
        // Resizing the section stands in for dragging its edge. Seven pixels more gives a width
        // that fitting would be unlikely to produce.
        if (dragged)
            view->horizontalHeader()->resizeSection(0, narrow + 7);
        const char *wide[] = {"a much longer name than the first row had", "2", "0:02"};
        // Not pumped, so the run itself has to show this row and do the last fitting before the
        // check looks.
        ASSERT_TRUE(AddTableRow(table, wide, nullptr));
        whenRunning([&](QDialog *dialog, QTableView *, QLineEdit *) {
            if (dragged)
                EXPECT_EQ(view->columnWidth(0), narrow + 7) << "the user's width stays";
            else
                EXPECT_GT(view->columnWidth(0), narrow + 50) << "fitted to the longer row";
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(RunTableWindow(table), -1);
    }
}

TEST_F(TableWindows, ClosedWhileFillingStopsTheCallerAndReportsNothing)
{
    // Opened by hand because openWith would return only after its filling loop, and here the
    // closing has to happen in the middle of it.
    const TableWindowLayout s = layout();
    TableWindow *table = OpenTableWindow(&s);
    ASSERT_NE(table, nullptr);
    tables_.push_back(table);
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(count(dialog), "0 of 0 entries (reading)");
    // RunTableWindow has not been called yet, so this Escape is delivered by one of the pumps in
    // the loop below.
    QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
    int added = 0;
    QElapsedTimer waited;
    waited.start();
    const char *cells[] = {"a", "1", "0:01"};
    // Whichever call first returns false ends the loop. The time limit keeps a window that never
    // says stop from hanging the test.
    while (AddTableRow(table, cells, nullptr) && PumpTableWindow(table) && waited.elapsed() < 5000)
        ++added;
    EXPECT_LT(waited.elapsed(), 5000) << "the caller was never told to stop";
    // The refusal lasts: later pumps fail too, and running the closed window gives -1.
    EXPECT_FALSE(PumpTableWindow(table));
    EXPECT_EQ(RunTableWindow(table), -1) << "runs no more once closed";
}

// A hundred thousand rows: the window handles input while they come, and
// sorts, filters and reports a row of the whole table afterwards.
TEST_F(TableWindows, AHundredThousandRowsNeverKeepTheWindowWaiting)
{
    constexpr int kRowCount = 100000;
    const TableWindowLayout s = layout();
    TableWindow *table = OpenTableWindow(&s);
    ASSERT_NE(table, nullptr);
    tables_.push_back(table);
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("tableFilter"));
    // Stays -1 if the key is never delivered.
    int handledAt = -1; // the row being added when typing reached the filter
    int added = 0;
    // Fires inside one of the pumps, and added then tells how many rows were in when the field got
    // the key.
    QTimer::singleShot(0, dialog, [&] {
        QTest::keyClicks(field, QStringLiteral("n"));
        handledAt = added;
    });
    for (; added < kRowCount; ++added) {
        const std::string name = "n" + std::to_string(added);
        // Sizes run down from 100000 to 1, so sorting by size turns the order in which the rows
        // were added.
        const std::string size = std::to_string(kRowCount - added);
        const char *cells[] = {name.c_str(), size.c_str(), "1:00"};
        ASSERT_TRUE(AddTableRow(table, cells, added % 1000 == 0 ? "not UTF-8" : nullptr));
        ASSERT_TRUE(PumpTableWindow(table));
    }
    EXPECT_GE(handledAt, 0) << "the filter field never got the key while rows came";
    EXPECT_LT(handledAt, kRowCount);
    whenRunning([&](QDialog *d, QTableView *view, QLineEdit *filter) {
        // The "n" typed during the filling is still in the field, but every name starts with it,
        // so no row is hidden.
        EXPECT_EQ(count(d), "100000 of 100000 entries");
        clickTitle(view, 1); // by size: the last row added comes first
        EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("n99999"));
        filter->setText(QStringLiteral("n4242"));
        EXPECT_EQ(count(d), "11 of 100000 entries"); // n4242 and n42420..n42429
        // The eleven rows are still sorted by size, smallest first. Row 4242 has size 100000 -
        // 4242 = 95758 and n42420 has 57580, so n4242 is the last one shown.
        view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
        QTest::keyClick(view, Qt::Key_Return);
    });
    EXPECT_EQ(RunTableWindow(table), 4242) << "the largest size of the eleven";
}

TEST_F(TableWindows, TheResponderDrivesTheWindowAndRecordsWhatItShowed)
{
    // Answers are used up one per run, in this order. Here the filter leaves Alpha and alpha two,
    // and the length column turned puts alpha two first. Pick counts the rows as shown, so 1 is
    // Alpha, which was also added as row 1.
    SeamAnswerTable(SeamTableAnswer{.filter = "alpha", .sortColumn = 2, .descending = true, .pick = 1});
    // An empty filter, no sort column and no pick: the window is shown as filled and then closed.
    SeamAnswerTable(SeamTableAnswer{.filter = "", .sortColumn = -1, .descending = false, .pick = -1});
    TableWindow *first = openWith(kRows);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RunTableWindow(first), 1) << "alpha two (74:13), then Alpha (12:00)";
    TableWindow *second = openWith(kRows);
    EXPECT_EQ(RunTableWindow(second), -1);
    // Set once both answers are used up, so the third run finds none and must end by itself
    // instead of waiting for a user.
    SeamSetResponderStrict(true);
    TableWindow *third = openWith(kRows);
    EXPECT_EQ(RunTableWindow(third), -1) << "strict and unanswered: closed";
    // Every run is recorded, the unanswered one too.
    ASSERT_EQ(SeamTables().size(), 3u);
    // Refers to the recorded entry, so it must not be read after the reset at the end.
    const SeamTableShown &shown = SeamTables()[0];
    EXPECT_EQ(shown.title, "Collection: /tmp/db");
    EXPECT_EQ(shown.columns, (Names{"Name", "Size", "Length", "Problems"}));
    // Only the rows left by the filter are recorded, in the order shown. Their problems stand in a
    // list of their own with the same indexes, so a row has three cells while the columns count
    // four.
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0], (Names{"alpha two", "", "74:13"}));
    EXPECT_EQ(shown.problems[1], "title is a placeholder");
    EXPECT_EQ(shown.total, 4);
    EXPECT_EQ(shown.count, "2 of 4 entries");
    EXPECT_EQ(SeamTables()[2].rows.size(), 4u);
    SeamResetWindowing();
    EXPECT_TRUE(SeamTables().empty());
}

TEST_F(TableWindows, NoColumnsOpensNothing)
{
    TableWindowLayout s = layout();
    // The rest of the layout is valid, so the missing columns alone make the opening fail.
    s.columnCount = 0;
    EXPECT_EQ(OpenTableWindow(&s), nullptr);
    EXPECT_EQ(OpenTableWindow(nullptr), nullptr);
    // Null is what a failed opening returns, so the other calls must accept it: adding and pumping
    // report false, which stops a filling loop, and closing does nothing.
    EXPECT_FALSE(AddTableRow(nullptr, nullptr, nullptr));
    EXPECT_FALSE(PumpTableWindow(nullptr));
    CloseTableWindow(nullptr);
}

} // namespace
