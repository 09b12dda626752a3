#include "Veltrano3/wizard/DistortionWizard.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CDistortionWizard::CDistortionWizard(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : QWizard(parent)
    , m_Controller(controller)
{
}
