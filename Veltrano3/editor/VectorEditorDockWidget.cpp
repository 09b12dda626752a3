#include "Veltrano3/editor/VectorEditorDockWidget.h"

#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"

CVectorEditorDockWidget::CVectorEditorDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    m_VectorEditorView = new CVectorEditorViewWidget(this);
    setView(m_VectorEditorView);
    // The caption names the viewed job.
    connect(m_VectorEditorView, &CVectorEditorViewWidget::viewedNodeChanged, this, [this] { updateWindowTitle(); });
    setObjectName(QStringLiteral("VectorEditorViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    updateWindowTitle();
}

CVectorEditorDockWidget::CVectorEditorDockWidget(QWidget* parent)
    : CVectorEditorDockWidget(parent, Qt::WindowFlags())
{
}

CVectorEditorDockWidget::CVectorEditorDockWidget()
    : CVectorEditorDockWidget(nullptr, Qt::WindowFlags())
{
}

CVectorEditorDockWidget::~CVectorEditorDockWidget()
{
    if (m_VectorEditorView)
        disconnect(m_VectorEditorView, nullptr, this, nullptr);
}
