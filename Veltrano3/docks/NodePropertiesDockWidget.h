#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"


class CNodePropertiesViewWidget;

namespace TLV_CAL {
class CAbstractNode;
}

// The numbered dock of a node-properties view.
class CNodePropertiesDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CNodePropertiesDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CNodePropertiesDockWidget(QWidget* parent);
    Q_INVOKABLE CNodePropertiesDockWidget();
    ~CNodePropertiesDockWidget() override;

    int getDockWidgetType() const override { return 5; }
    CNodePropertiesViewWidget* getNodePropertiesViewWidget() const { return m_NodePropertiesView; }
    // The HTML text of the title bar's tool tip.
    QString getTitleBarToolTip() const;

public slots:
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                   TLV_CAL::CAbstractNode* previousViewedNode);
    void process_stackedWidgetChanged(QWidget* currentStackedWidget, QWidget* previousStackedWidget);
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    CNodePropertiesViewWidget* m_NodePropertiesView = nullptr;
};
