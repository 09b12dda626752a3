#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

namespace QorWidgets {

// Asks the controller to rebuild a raw-lines job node's line data by setting
// one of its trigger variables; undo writes back the line data the node had
// when the command was made. A redo after an undo triggers the controller
// again rather than restoring a stored result.
class QORWIDGETS_EXPORT CRawLinesTriggerCommand : public QUndoCommand
{
public:
    void redo() override;
    void undo() override;

    QString nodeName() const { return m_nodeName; }
    QByteArray oldData() const { return m_oldData; }

protected:
    // triggerName: the variable of the node's unnamed set ("clear", ...);
    // defaultText: used when text is empty, %1 the shortened node name.
    CRawLinesTriggerCommand(HController hc, HNodeObject rawLinesNode, const char* triggerName,
                            const QString& text, const QString& defaultText, QUndoCommand* parent);

private:
    HController m_controllerHandle;
    HNodeObject m_nodeHandle;
    QString m_nodeName;
    QString m_shortName;
    QString m_triggerPath;
    QString m_dataPath;
    HNodeObject m_triggerHandle;
    HNodeObject m_dataHandle;
    QByteArray m_oldData; // host word order
    QString m_text;
};

} // namespace QorWidgets
