/*
 * Hosts one job selector inside a frame proxy and binds that proxy to a controller by handle.
 * setController is the single place where the binding changes: it releases the old handle before
 * it connects the new one, and m_controllerHandle records what is currently bound.
 */
#include "Veltrano3/views/JobSelectorContainerWidget.h"

#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorSimpleJobSelector.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace {
constexpr HController g_NoController = -1;
} // namespace

CJobSelectorContainerWidget::CJobSelectorContainerWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FJobSelectorContainerWidget"));
    resize(168, 30);
    // The minimum of 150 less the side margins of 4 and 6 leaves 140, just the width of the
    // selector, which has a fixed place in the proxy and no layout.
    setMinimumSize(150, 0);
    m_ui.gridLayout = new QGridLayout(this);
    m_ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_ui.gridLayout->setSpacing(0);
    m_ui.gridLayout->setContentsMargins(4, 4, 6, 0);
    m_ui.QorControllerProxy_1 = new CQorFrameProxy(this);
    m_ui.QorControllerProxy_1->setObjectName(QStringLiteral("QorControllerProxy_1"));
    m_ui.QorControllerProxy_1->setFrameShape(QFrame::NoFrame);
    m_ui.QorControllerProxy_1->setLineWidth(4);
    m_ui.gridLayout->addWidget(m_ui.QorControllerProxy_1, 0, 0);
    m_ui.QorSimpleJobSelector_1 = new QorSimpleJobSelector(m_ui.QorControllerProxy_1);
    m_ui.QorSimpleJobSelector_1->setObjectName(QStringLiteral("QorSimpleJobSelector_1"));
    m_ui.QorSimpleJobSelector_1->setGeometry(0, 0, 140, 20);
    m_ui.QorSimpleJobSelector_1->setMinimumSize(140, 20);
    setWindowTitle(QCoreApplication::translate("FJobSelectorContainerWidget", "CJobSelectorContainerWidget"));
}

CJobSelectorContainerWidget::~CJobSelectorContainerWidget()
{
    // Releases the binding while the proxy still exists; as a child widget it is deleted later, by
    // the QWidget destructor.
    setController(nullptr);
}

void CJobSelectorContainerWidget::setController(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller) {
        // A second call with null finds no handle and disconnects nothing.
        if (m_controllerHandle != g_NoController)
            m_ui.QorControllerProxy_1->disconnectExternalController(m_controllerHandle);
        m_controllerHandle = g_NoController;
        return;
    }
    const HController handle = controller->getControllerHandle();
    // Binding the same handle again would only drop and reopen the connection.
    if (handle == m_controllerHandle)
        return;
    if (m_controllerHandle != g_NoController)
        m_ui.QorControllerProxy_1->disconnectExternalController(m_controllerHandle);
    m_controllerHandle = handle;
    // A controller may itself report the handle -1; the old binding is then gone and no new one is
    // made.
    if (handle != g_NoController)
        m_ui.QorControllerProxy_1->connectExternalController(handle);
}
