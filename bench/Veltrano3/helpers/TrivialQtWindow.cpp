// The floor of the start-up benchmark: a bare Qt widgets window, started and
// measured the same way as the program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Trivial Qt window"));
    window.setCentralWidget(new QLabel(QStringLiteral("A trivial Qt widgets window")));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
