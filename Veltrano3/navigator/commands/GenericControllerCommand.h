#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QObject>
#include <QPointer>
#include <QUndoCommand>

// An undo command that runs controller operations. It announces a changed
// text so that the undo actions can follow.
class CGenericControllerCommand : public QObject, public QUndoCommand
{
    Q_OBJECT
public:
    CGenericControllerCommand(TLV_CAL::CAbstractSystemController* controller, QUndoCommand* parent);

    TLV_CAL::CAbstractSystemController* getController() const { return m_Controller; }
    void setCommandText(const QString& text);

signals:
    void textChanged(QUndoCommand* sender);

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
};
