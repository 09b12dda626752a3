/*
 * Puts a recorder view into a dock that can be closed, moved and floated; the two shorter
 * constructors delegate to the first, so the view is created in one place.
 */
#include "Veltrano3/signalstreams/TssRecorderDockWidget.h"

#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

CTssRecorderDockWidget::CTssRecorderDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setView(new CTssRecorderViewWidget(this));
    // QMainWindow identifies docks by object name when it saves its layout.
    setObjectName(QStringLiteral("TssRecorderViewDock"));
    updateWindowTitle();
}

CTssRecorderDockWidget::CTssRecorderDockWidget(QWidget* parent)
    : CTssRecorderDockWidget(parent, Qt::WindowFlags())
{
}

CTssRecorderDockWidget::CTssRecorderDockWidget()
    : CTssRecorderDockWidget(nullptr, Qt::WindowFlags())
{
}

CTssRecorderDockWidget::~CTssRecorderDockWidget() = default;
