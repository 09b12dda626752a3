#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QSpinBox;

namespace TLV_CAL {
class CAbstractNode;
}

// Asks for the name, top type, sub type and index of a new node below a parent.
// This form offers plain line edits; the navigator's editing completes it.
class CNewNodeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CNewNodeDialog(QWidget* parent = nullptr);

    void setParentNode(TLV_CAL::CAbstractNode* node);
    TLV_CAL::CAbstractNode* getParentNode() const;
    QString getNodeName() const;
    QString getTopType() const;
    QString getSubType() const;
    int getIndex() const;

private:
    QPointer<TLV_CAL::CAbstractNode> m_ParentNode;
    QLineEdit* m_Name;
    QLineEdit* m_TopType;
    QLineEdit* m_SubType;
    QSpinBox* m_Index;
};
