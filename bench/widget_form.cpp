// The floor for the main window: a plain Qt 6 Widgets form with the same
// widgets at about the same places, in the same size and font, and nothing
// behind them. A menu bar with one menu of twelve items; seven labels; four
// line edits (artist, disc title, year, the title being edited); three push
// buttons; two list widgets of one row each with their scroll bars shown; two
// framed texts (the identifier and the totals). The menu bar is drawn in the
// window, as the program's is (no desktop menu is asked for).
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

namespace
{

// Places a child at the main window's layout coordinates (below the menu bar).
template <class W> W *At(W *widget, int left, int top, int width, int height)
{
    widget->setGeometry(left + 4, top + 19, width, height);
    return widget;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("form");
    window.setFixedSize(883, 483);
    window.move(202, 282); // where the program centres its window on 1280 x 1024
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    font.setBold(true);

    auto *bar = new QMenuBar(&window);
    bar->setGeometry(0, 0, 883, 19);
    QMenu *menu = bar->addMenu("PROJECT");
    const char *items[] = {"Open...",  "Save",      "Save to...", "About...",    "Help...", "Quit",
                           "Disc IDs", "Submit...", "Read next",  "Settings...", "Look up", "Eject"};
    for (const char *item : items)
        menu->addAction(item)->setShortcut(QKeySequence(QString("Ctrl+") + QChar(item[0])));

    struct Text {
        const char *text;
        int left, top;
    };
    for (const Text &t : {Text{"Artist Name:", 16, 29}, Text{"Disk Title:", 36, 58}, Text{"ID:", 515, 29},
                          Text{"Year", 498, 60}, Text{"Disk Track Times:", 130, 87},
                          Text{"Track Titles:", 550, 87}, Text{"Totals:", 14, 421}}) {
        auto *label = new QLabel(t.text, &window);
        label->setFont(font);
        label->move(t.left + 4, t.top + 19);
    }
    QLineEdit *fields[] = {
        At(new QLineEdit(&window), 115, 27, 350, 20), At(new QLineEdit(&window), 115, 56, 350, 20),
        At(new QLineEdit("1900", &window), 535, 56, 70, 20), At(new QLineEdit(&window), 328, 419, 509, 20)};
    for (QLineEdit *field : fields)
        field->setFont(font);
    for (QPushButton *button : {At(new QPushButton("&Read in CD!", &window), 640, 27, 129, 20),
                                At(new QPushButton("&LOAD CD", &window), 778, 27, 80, 20),
                                At(new QPushButton("&EJECT!", &window), 778, 56, 80, 20)})
        button->setFont(font);
    for (QListWidget *list : {At(new QListWidget(&window), 65, 105, 252, 308),
                              At(new QListWidget(&window), 328, 105, 524, 308)}) {
        list->setFont(font);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->addItem(list->width() < 300 ? "Offset;Minutes;Seconds;Frames" : "Track #; Track Title ------");
        list->setCurrentRow(0);
    }
    for (QLabel *text :
         {At(new QLabel(&window), 535, 27, 90, 20), At(new QLabel(&window), 65, 419, 236, 20)}) {
        text->setFont(font);
    }
    window.show();
    return app.exec();
}
