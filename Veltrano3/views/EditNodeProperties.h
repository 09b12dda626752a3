#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

namespace TLV_CAL {
class CVariableNode;
}

// The properties editor of one variable node. This form shows the node's
// full name; the node views complete it.
class CEditNodeProperties : public QDialog
{
    Q_OBJECT
public:
    explicit CEditNodeProperties(QWidget* parent = nullptr);

    void setNode(TLV_CAL::CVariableNode* node);
    TLV_CAL::CVariableNode* getNode() const;

private:
    QPointer<TLV_CAL::CVariableNode> m_Node;
    QLabel* m_Label;
};
