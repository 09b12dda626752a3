#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CScanfieldCorrectionViewer::CScanfieldCorrectionViewer(QWidget* parent,
                                                       TLV_CAL::CAbstractSystemController* controller)
    : QDialog(parent)
    , m_Controller(controller)
{
}
