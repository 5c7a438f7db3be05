#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Tonalux");
    window.resize(1000, 473);
    window.show();
    return app.exec();
}
