#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QDialog>
#include <QPointer>

// Shows a controller's scan-field correction grid.
class CScanfieldCorrectionViewer : public QDialog
{
    Q_OBJECT
public:
    CScanfieldCorrectionViewer(QWidget* parent, TLV_CAL::CAbstractSystemController* controller);

    TLV_CAL::CAbstractSystemController* getController() const { return m_Controller; }

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
};
