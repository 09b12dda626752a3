#include "Veltrano3/preferences/FontsPrefWidget.h"

#include "ui_FFontsPrefWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/PathListOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CFontsPrefWidget::CFontsPrefWidget(QWidget* parent) : QWidget(parent), m_Form(std::make_unique<Ui::FFontsPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Fonts"));
    setCategory(tr("Fonts"));
    m_Keywords << name() << tr("Search", "Directory Search in the FontsPreferences")
               << tr("Path", "Directorypath in the FontsPreferences");
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getFontsPath()->getValue());
}

CFontsPrefWidget::~CFontsPrefWidget() = default;

void CFontsPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const QStringList paths = m_Form->pathWidget->getPaths();
    options->getFontsPath()->setValue(paths);
    // Connected controllers get the list on every apply, changed or not.
    TLV_CAL::CSystemControllerList* controllers = CVeltranoLifetimeManager::getSystemControllerList();
    for (int index = 0; controllers && index < controllers->size(); ++index) {
        TLV_CAL::CAbstractSystemController* controller = controllers->at(index);
        if (controller && controller->getConnectionState() == TLV_CAL::Connected)
            controller->setFontPath(paths.join(QLatin1Char(';')));
    }
}

bool CFontsPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_Modified = options && m_Form->pathWidget->getPaths() != options->getFontsPath()->getValue();
    return m_Modified;
}

void CFontsPrefWidget::restoreDefaults()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getFontsPath()->getDefault());
}
