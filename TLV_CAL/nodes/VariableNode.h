#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QString>

namespace TLV_CAL {

// The mirror of one controller variable. Everything but a select list's
// entries is read from Kovlink's cache on each call; writes go through the
// controller's operations, after a comparison with the current value.
class TLV_CAL_EXPORT CVariableNode : public CAbstractNode
{
    Q_OBJECT
    friend class CNodeFactoryWorker;

public:
    using CAbstractNode::info;

    // The value type of a type text: "VAR:<type>" only, anything else 0.
    static VAR_TYPE getVarType(QString typeText);

    // The value as Kovlink writes it; empty when unknown.
    QString getValueAsString();
    // Writes a text unless it equals the current value text: 1 when equal,
    // else the operation identifier (0 when nothing could start).
    uint setValueAsString(const QString& value);

    QString getMinValueAsString();
    QString getMaxValueAsString();
    QString getUnit();
    uint setMinMax(float minimum, float maximum);
    uint setUnit(const QString& unit);

    bool canBeModified();
    bool canSetMinMax();
    bool canSetUnit();
    bool isWriteable();
    bool isProtected();
    bool isUserdefined();
    int getState();
    bool isValueValid();
    bool isLineDataModifying();

    bool isColorVariable();
    bool isScriptVariable();
    bool isFontVariable();
    bool isJobVariable();

    // Called by the controller for each value change Kovlink reports.
    virtual bool processNodeValueChanged();

signals:
    void nodeValueChanged(QObject* sender);

protected:
    CVariableNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    QString info(TLV_NODEINFO* record) override;
    float getMin();
    float getMax();
    QString getEditorHint();

    // Owner, controller handle and node handle all valid.
    bool bound() const;
    bool boundAndInitialised() const { return bound() && getInitState() == Initialised; }
    HController controllerHandle() const;
    // A failed Kovlink call, reported with the owner as sender.
    void reportKovlinkError(int result, const QString& place, const QString& function) const;

    // One typed read of Kovlink's cache into `value` (the type's zero on
    // failure); false without a report when the node is not bound.
    template <class T, class Out>
    bool readValue(int (*read)(HController, HNodeObject, Out*), T* value, const QString& place,
                   const char* function)
    {
        *value = T();
        if (!bound())
            return false;
        Out out = Out();
        const int rc = read(controllerHandle(), getNodeHandle(), &out);
        if (rc != 0) {
            reportKovlinkError(rc, place, QLatin1String(function));
            return false;
        }
        *value = T(out);
        return true;
    }

    // A limit in the integer type's range: 2^31 as a float does not fit an
    // int, and converting it would be undefined.
    static int toInt32(float limit);
    static qint64 toInt64(float limit);
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CVariableNode*)
