/*
 * Offers three boolean options as check boxes. apply copies the boxes into the options, and
 * checkModified reports whether at least one box differs from its stored value.
 */
#include "Veltrano3/preferences/VeltranoExperimentalPrefWidget.h"

#include "ui_VeltranoExperimentPrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CVeltranoExperimentalPrefWidget::CVeltranoExperimentalPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::VeltranoExperimentPrefWidget>())
{
    // Has to precede the keywords, which read the texts of the check boxes it creates.
    m_Form->setupUi(this);
    setName(tr("Experimental"));
    setCategory(tr("Veltrano"));
    m_Keywords << name() << category() << m_Form->cb_csnodeproperties->text() << m_Form->cb_versioncheck->text()
               << m_Form->cb_watchdog->text();
    // Needs the finished form, and leaves the boxes as the form set them if there is no options
    // object.
    restoreDefaults();
}

// The unique_ptr deletes the form here, where its type is complete.
CVeltranoExperimentalPrefWidget::~CVeltranoExperimentalPrefWidget() = default;

void CVeltranoExperimentalPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // All three values are written on each call, changed or not.
    options->getPreferencesEnableCsNodeProperties()->setValue(m_Form->cb_csnodeproperties->isChecked());
    options->getPreferencesEnableWatchDog()->setValue(m_Form->cb_watchdog->isChecked());
    options->getPreferencesVersionCheck()->setValue(m_Form->cb_versioncheck->isChecked());
}

bool CVeltranoExperimentalPrefWidget::checkModified()
{
    // Starts from false, so a missing options object reads as unmodified and no earlier result
    // remains.
    m_Modified = false;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_Modified =
            m_Form->cb_csnodeproperties->isChecked() != options->getPreferencesEnableCsNodeProperties()->getValue()
            || m_Form->cb_watchdog->isChecked() != options->getPreferencesEnableWatchDog()->getValue()
            || m_Form->cb_versioncheck->isChecked() != options->getPreferencesVersionCheck()->getValue();
    }
    return m_Modified;
}

void CVeltranoExperimentalPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    m_Form->cb_versioncheck->setChecked(options->getPreferencesVersionCheck()->getValue());
    m_Form->cb_watchdog->setChecked(options->getPreferencesEnableWatchDog()->getValue());
    m_Form->cb_csnodeproperties->setChecked(options->getPreferencesEnableCsNodeProperties()->getValue());
}
