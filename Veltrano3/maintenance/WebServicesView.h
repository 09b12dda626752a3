#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QPointer>
#include <QWidget>

// Stand-alone maintenance window of one controller.
class CWebServicesView : public QWidget
{
    Q_OBJECT
public:
    CWebServicesView(QWidget* parent, TLV_CAL::CAbstractSystemController* controller);

    TLV_CAL::CAbstractSystemController* getController() const { return m_Controller; }

private:
    QPointer<TLV_CAL::CAbstractSystemController> m_Controller;
};
