#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QString>
#include <QUndoCommand>

#include <exception>

namespace TLV_CAL {
class CAbstractSystemController;
}

// An undo command that changes a controller's nodes. It keeps handles, paths
// and values only: every redo and undo finds the controller and its nodes
// again and starts one asynchronous controller operation. Commands never merge.
class CGenericControllerCommand : public QObject, public QUndoCommand
{
    Q_OBJECT
public:
    explicit CGenericControllerCommand(QUndoCommand* parent = nullptr);

    // The controller of the stored handle in the application's controller
    // list, or null when it left the list.
    TLV_CAL::CAbstractSystemController* getController() const;
    quint32 getOperationId() const { return m_operationId; }
    // A controller's protocol handle changes at every connect; the command
    // keeps its whole-life handle, which the list finds over reconnects.
    void setControllerHandle(HController handle) { m_controllerHandle = handle; }
    void setController(TLV_CAL::CAbstractSystemController* controller);

public slots:
    // Sets the text again from the names the command holds.
    virtual void updateText() = 0;

signals:
    void textChanged(QUndoCommand* sender);

protected:
    // True for the command's own controller, by either of its handles.
    bool isOwnController(TLV_CAL::CAbstractSystemController* controller) const;
    // Runs the body and reports what it throws with the place "Class::method()".
    template <class Body>
    void guarded(const char* place, Body&& body)
    {
        try {
            body();
        } catch (const std::exception& exception) {
            reportException(place, QString::fromLocal8Bit(exception.what()));
        } catch (...) {
            reportException(place, QString());
        }
    }
    void reportException(const char* place, const QString& details);
    // The handle when the controller still mirrors its node, else the
    // handle that the path names now (all ones when none); stored in `handle`.
    static HNodeObject resolveHandle(TLV_CAL::CAbstractSystemController* controller, HNodeObject& handle,
                                     const QString& path);

    HController m_controllerHandle = TLV_INVALID_HANDLE_VALUE;
    quint32 m_operationId = 0;
};
