/*
 * Declares a dialog that holds the parent node weakly and keeps both subtype lists, so switching
 * the top type needs no new query to the controller.
 */
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace TLV_CAL {
class CAbstractNode;
}

// Asks for the name, top type, sub type and index of a new node below a parent.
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

public slots:
    void on_cbo_TopType_currentIndexChanged(const QString& newText);

private:
    QPointer<TLV_CAL::CAbstractNode> m_ParentNode;
    QStringList m_variableSubTypes;
    QStringList m_jobSubTypes;
    QLabel* m_parentName;
    QLineEdit* m_name;
    QComboBox* m_topType;
    QComboBox* m_subType;
    QSpinBox* m_index;
    // The OK button, disabled when there is no parent node.
    QWidget* m_ok;
    // Kept to be disabled with the fields; the frame owns them.
    QList<QWidget*> m_formLabels;
};
