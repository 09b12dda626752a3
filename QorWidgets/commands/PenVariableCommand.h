#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QCoreApplication>
#include <QUndoCommand>

// What the two pen-variable commands share: the pen variable
// "usr.pens.<pen>.<device>.<variable>" of a driver, made or deleted on the
// calling thread.
class QORWIDGETS_EXPORT CPenVariableCommand : public QUndoCommand
{
public:
    static QString penVariablePath(const QString& pen, const QString& device, const QString& variable);

    virtual void updateText() = 0;

protected:
    CPenVariableCommand(HController hc, const QString& pen, const QString& driver, const QString& device,
                        const QString& variable, QUndoCommand* parent);

    void createPenVariable();
    void deletePenVariable();

    HController m_controllerHandle;
    QString m_pen;
    QString m_driver;
    QString m_device;
    QString m_variable;
    QString m_path;
};
