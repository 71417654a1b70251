// The other program of the X11 paste tests: it takes the clipboard and the primary selection with the two texts it is
// given, says "owned" on its standard output once the X server has made it their owner, serves them until its
// standard input closes, and ends.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QString>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <clipboard text> <selection text>\n", argv[0]);
        return 2;
    }
    const QString copied = QString::fromUtf8(argv[1]);
    const QString selected = QString::fromUtf8(argv[2]);
    QGuiApplication application(argc, argv);
    // Each call asks the server who owns the selection now, so both are ours once they return.
    QGuiApplication::clipboard()->setText(copied, QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText(selected, QClipboard::Selection);
    std::puts("owned");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            QCoreApplication::quit();
        }
    });
    return QGuiApplication::exec();
}
