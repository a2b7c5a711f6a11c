// The floor of bench/memory.py: a bare Qt Widgets window of the dock's size, shown, doing
// nothing; what any Qt Widgets program on this desktop costs before it does anything.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(92, 400);
    window.show();
    return app.exec();
}
