// Geometry of the main window and the layout of its docks; these calls do
// nothing until the layout file is read and written.
#include "Veltrano3/mainwindow/MainWindow.h"

void CMainWindow::loadSettings() {}

void CMainWindow::saveSettings() {}

void CMainWindow::loadLayout() {}

void CMainWindow::saveLayout() {}

QByteArray CMainWindow::getWidgetData() const
{
    return QByteArray();
}

bool CMainWindow::setWidgetData(const QByteArray&, int)
{
    return true;
}
