// The main window's status bar; this form keeps the bar of the form empty.
#include "Veltrano3/mainwindow/MainWindow.h"

void CMainWindow::createStatusBar() {}

void CMainWindow::process_currentPositionChanged(QVector3D*) {}

void CMainWindow::process_ShowCpuLoadChanged(QObject*, bool, bool) {}

void CMainWindow::setStatusBarVeltranoMemoryUsage(qulonglong, float) {}

void CMainWindow::setStatusBarFirmwareInfo(QString) {}

void CMainWindow::setStatusBarFirmwareCpuLoad(int) {}

void CMainWindow::setStatusBarFirmwareMemory(float) {}

void CMainWindow::setCpuLoadVisible(bool) {}

void CMainWindow::setFwMemoryUsageVisible(bool) {}
