#include "Veltrano3/maintenance/WebServicesView.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CWebServicesView::CWebServicesView(QWidget* parent, TLV_CAL::CAbstractSystemController* controller)
    : QWidget(parent)
    , m_Controller(controller)
{
}
