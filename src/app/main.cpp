#include <QApplication>

// Start-up only for now: the single-instance rule and the main window follow.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rummagew"));
    return 0;
}
