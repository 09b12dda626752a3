#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;

namespace TLV_CAL {
class CAbstractNode;
}

// Asks which of the offered sections to add to a pen.
class CNewPenSectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CNewPenSectionDialog(QWidget* parent = nullptr);

    void setPen(TLV_CAL::CAbstractNode* pen);
    // Offered sorted case-sensitively.
    void setPenSections(const QStringList& sections);
    QString getPenSection() const;

private:
    QPointer<TLV_CAL::CAbstractNode> m_Pen;
    QLabel* m_penName;
    QComboBox* m_section;
    QWidget* m_ok;
};
