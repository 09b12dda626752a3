#include "Veltrano3/preferences/PensPrefWidget.h"

#include "ui_FPensPrefWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/PathListOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CPensPrefWidget::CPensPrefWidget(QWidget* parent) : QWidget(parent), m_Form(std::make_unique<Ui::FPensPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Pens"));
    setCategory(tr("Pens"));
    m_Keywords << name() << tr("Search", "Directory Search in the PensPreferences")
               << tr("Path", "Directorypath in the PensPreferences");
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getPensPath()->getValue());
}

CPensPrefWidget::~CPensPrefWidget() = default;

void CPensPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const QStringList paths = m_Form->pathWidget->getPaths();
    options->getPensPath()->setValue(paths);
    // Connected controllers get the list on every apply, changed or not.
    TLV_CAL::CSystemControllerList* controllers = CVeltranoLifetimeManager::getSystemControllerList();
    for (int index = 0; controllers && index < controllers->size(); ++index) {
        TLV_CAL::CAbstractSystemController* controller = controllers->at(index);
        if (controller && controller->getConnectionState() == TLV_CAL::Connected)
            controller->setPenPath(paths.join(QLatin1Char(';')));
    }
}

bool CPensPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_Modified = options && m_Form->pathWidget->getPaths() != options->getPensPath()->getValue();
    return m_Modified;
}

void CPensPrefWidget::restoreDefaults()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getPensPath()->getDefault());
}
