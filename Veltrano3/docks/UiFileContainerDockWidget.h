#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"


class CUiFileContainerViewWidget;

namespace TLV_CAL {
class CAbstractNode;
}

// The numbered dock of a UI-file container view.
class CUiFileContainerDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CUiFileContainerDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CUiFileContainerDockWidget(QWidget* parent);
    Q_INVOKABLE CUiFileContainerDockWidget();
    ~CUiFileContainerDockWidget() override;

    int getDockWidgetType() const override { return 8; }
    CUiFileContainerViewWidget* getUiFileContainerViewWidget() const { return m_UiFileContainerView; }
    // The HTML text of the title bar's tool tip.
    QString getTitleBarToolTip() const;

public slots:
    void process_uiFileNameChanged();
    void process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                   TLV_CAL::CAbstractNode* previousViewedNode);
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    CUiFileContainerViewWidget* m_UiFileContainerView = nullptr;
};
