/*
 * Declares a dock that creates its own inspector view and links the viewed node to its caption and
 * tool tip.
 */
#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"


class CInspectorViewWidget;

namespace TLV_CAL {
class CAbstractNode;
}

// The numbered dock of an inspector view.
class CInspectorDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets QMetaObject::newInstance create the dock with any of these three argument
    // lists.
    Q_INVOKABLE CInspectorDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CInspectorDockWidget(QWidget* parent);
    Q_INVOKABLE CInspectorDockWidget();
    ~CInspectorDockWidget() override;

    // Picks the plain title in CExtendedDockWidget::getPlainTitle.
    int getDockWidgetType() const override { return 1; }
    CInspectorViewWidget* getInspectorViewWidget() const { return m_InspectorView; }
    // The HTML text of the title bar's tool tip.
    QString getTitleBarToolTip() const;

public slots:
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                   TLV_CAL::CAbstractNode* previousViewedNode);
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    // Set in the constructor; the dock is its parent.
    CInspectorViewWidget* m_InspectorView = nullptr;
};
