// The references for the window figures: a bare Qt 6 Widgets window of the
// main window's size, doing nothing; with "--label", the same window showing
// one line of text in the main window's gadget font (DejaVu Sans Bold, 14
// pixels), so that it pays for fonts and text shaping as any window with
// text must.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.setFixedSize(883, 484);
    if (label) {
        auto *text = new QLabel("Artist", &window);
        QFont font("DejaVu Sans");
        font.setPixelSize(14);
        font.setBold(true);
        text->setFont(font);
        text->move(10, 10);
    }
    window.show();
    return app.exec();
}
