// The reference for the window figures: a bare Qt 6 Widgets window of the
// main window's size, doing nothing.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.setFixedSize(883, 484);
    window.show();
    return app.exec();
}
