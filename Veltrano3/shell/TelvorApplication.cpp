/*
 * Passes construction and event delivery straight on to QApplication, adding nothing of its own.
 */
#include "Veltrano3/shell/TelvorApplication.h"

CTelvorApplication::CTelvorApplication(int& argc, char** argv)
    : QApplication(argc, argv, QT_VERSION)
{
}

bool CTelvorApplication::notify(QObject* receiver, QEvent* event)
{
    return QApplication::notify(receiver, event);
}
