#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;

namespace TLV_CAL {
class CAbstractNode;
}

// Asks for the name of a new section of a pen, offering the given names.
class CNewPenSectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CNewPenSectionDialog(QWidget* parent = nullptr);

    void setPen(TLV_CAL::CAbstractNode* pen);
    void setPenSections(const QStringList& sections);
    QString getPenSection() const;

private:
    QPointer<TLV_CAL::CAbstractNode> m_Pen;
    QComboBox* m_Section;
};
