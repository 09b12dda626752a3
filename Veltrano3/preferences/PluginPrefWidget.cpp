/*
 * Shows the plug-in search paths from the options in a path list and writes an edited list back.
 * Comparing has to come before applying: checkModified leaves its result in m_Modified, and apply
 * uses it both as the restart flag and as the condition for storing.
 */
#include "Veltrano3/preferences/PluginPrefWidget.h"

#include "ui_FPluginPrefWidget.h"

#include "TLV_Common/options/PathListOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QDebug>

CPluginPrefWidget::CPluginPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FPluginPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Plugins"));
    setCategory(tr("Plugins"));
    m_Keywords << name() << tr("Search", "Directory search in the PluginPreferences")
               << tr("Path", "Directory path in the PluginPreferences");
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getPluginsPath()->getValue());
}

CPluginPrefWidget::~CPluginPrefWidget() = default;

void CPluginPrefWidget::apply()
{
    qDebug() << "CPluginPrefWidget::apply()";
    // Plug-ins are loaded at start: a changed list takes effect after a restart.
    setRestartRequired(m_Modified);
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (isRestartRequired() && options)
        options->getPluginsPath()->setValue(m_Form->pathWidget->getPaths());
}

bool CPluginPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // Without options there is nothing to compare with, so the page counts as unmodified; the &&
    // also keeps the null pointer from being used.
    m_Modified = options && m_Form->pathWidget->getPaths() != options->getPluginsPath()->getValue();
    return m_Modified;
}

void CPluginPrefWidget::restoreDefaults()
{
    // Only the list on the page changes; the option keeps its value until apply.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        m_Form->pathWidget->setPaths(options->getPluginsPath()->getDefault());
}
