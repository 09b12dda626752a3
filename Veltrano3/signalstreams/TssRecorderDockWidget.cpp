#include "Veltrano3/signalstreams/TssRecorderDockWidget.h"

#include <QLabel>

CTssRecorderDockWidget::CTssRecorderDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    auto* view = new QLabel(tr("Timed Signal Stream Recorder"), this);
    view->setAlignment(Qt::AlignCenter);
    setView(view);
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
