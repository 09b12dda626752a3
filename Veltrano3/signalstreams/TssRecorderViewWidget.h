#pragma once

#include "Veltrano3/interfaces/IViewedNode.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The signal-stream recorder view: records the streams of its node's
// controller. This form keeps the viewed node and names it in a label.
class CTssRecorderViewWidget : public QWidget, public IViewedNode
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode)
public:
    explicit CTssRecorderViewWidget(QWidget* parent = nullptr);
    ~CTssRecorderViewWidget() override;

    TLV_CAL::CAbstractNode* getViewedNode() const override;
    void setViewedNode(TLV_CAL::CAbstractNode* node) override;

signals:
    void viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode, TLV_CAL::CAbstractNode* previousViewedNode);

private:
    void updateLabel();

    QPointer<TLV_CAL::CAbstractNode> m_ViewedNode;
    QLabel* m_Label;
};
