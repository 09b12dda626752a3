#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QPointer>
#include <QWizard>

// The scan-field correction wizard of one controller.
class CDistortionWizard : public QWizard
{
    Q_OBJECT
public:
    CDistortionWizard(TLV_CAL::CAbstractSystemController* controller, QWidget* parent);

    TLV_CAL::CAbstractSystemController* getController() const { return m_Controller; }

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
};
