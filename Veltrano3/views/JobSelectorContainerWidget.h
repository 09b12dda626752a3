#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QWidget>

class CQorFrameProxy;
class QGridLayout;
class QorSimpleJobSelector;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The tool bar's job selector: a frame proxy with one simple job selector,
// bound to the controller the application shell hands over.
class CJobSelectorContainerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CJobSelectorContainerWidget(QWidget* parent = nullptr);
    ~CJobSelectorContainerWidget() override;

    void setController(TLV_CAL::CAbstractSystemController* controller);
    HController getControllerHandle() const { return m_controllerHandle; }
    CQorFrameProxy* frameProxy() const { return m_ui.QorControllerProxy_1; }
    QorSimpleJobSelector* jobSelector() const { return m_ui.QorSimpleJobSelector_1; }

private:
    struct Form
    {
        QGridLayout* gridLayout = nullptr;
        CQorFrameProxy* QorControllerProxy_1 = nullptr;
        QorSimpleJobSelector* QorSimpleJobSelector_1 = nullptr;
    };

    Form m_ui;
    HController m_controllerHandle = -1;
};
