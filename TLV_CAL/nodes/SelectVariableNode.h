#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QStringList>

namespace TLV_CAL {

// A SELECT variable: one text of a list of entries. The entries are read
// once and kept until a value outside them arrives.
class TLV_CAL_EXPORT CSelectVariableNode : public CVariableNode, public IStringValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IStringValueReader)
    friend class CNodeFactoryWorker;

public:
    QString getValue() override;

    int count();
    QString getCurrentText();
    int getCurrentIndex();
    QString getTextAtIndex(int index);
    // Writes the entry at the index; nothing for an index outside the list.
    void setCurrentIndex(int index);
    // Writes an entry of the list, or any text where the range may be extended.
    void setCurrentText(const QString& text);
    bool extendRangeAllowed();

    bool processNodeValueChanged() override;

protected:
    CSelectVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    QStringList getCurrentValuesList();

private:
    QStringList m_entries;
    bool m_entriesValid = false;
};

} // namespace TLV_CAL
