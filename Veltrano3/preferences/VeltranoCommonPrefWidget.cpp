/*
 * Connects a set of check boxes with one boolean option each. The constructor loads the stored
 * values into the boxes, the user edits the boxes, and only apply writes them back; checkModified
 * compares both sides in between. No table holds the pairs: each box is named with its option in
 * the constructor, apply, checkModified and restoreDefaults, so a new box needs a line in all
 * four.
 */
#include "Veltrano3/preferences/VeltranoCommonPrefWidget.h"

#include "ui_FVeltranoCommonPrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CVeltranoCommonPrefWidget::CVeltranoCommonPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVeltranoCommonPrefWidget>())
{
    // The form's controls exist only after this call, and the keywords below read their texts.
    m_Form->setupUi(this);
    setName(tr("Common"));
    setCategory(tr("Veltrano"));
    const Ui::FVeltranoCommonPrefWidget& form = *m_Form;
    // Reads back the name and category, which is why both are set before it.
    m_Keywords << name() << category() << form.gb_autoconnect->title() << form.chb_autoReconnect->text()
               << form.gb_shutdown->title() << form.chb_shutdownConfirm->text() << form.chb_shutdownConfirm->toolTip()
               << form.gb_layout->title() << form.chb_layoutReload->text() << form.chb_layoutReload->toolTip()
               << form.chb_layoutSave->text() << form.chb_layoutSave->toolTip() << form.gb_clearAndLoad->title()
               << form.chb_clearAndLoadSelectJob->text() << form.chb_clearAndLoadSelectJob->toolTip()
               << form.chb_useClientTime->text() << form.chb_useClientTime->toolTip();

    // Without an options object the boxes keep the state the form gave them, and the page can
    // still be shown.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        form.chb_autoReconnect->setChecked(options->getGUIAutoConnectControllers()->getValue());
        form.chb_shutdownConfirm->setChecked(options->getPreferencesConfirmVeltranoShutdown()->getValue());
        form.chb_layoutSave->setChecked(options->getPreferencesSaveLayout()->getValue());
        form.chb_layoutReload->setChecked(options->getPreferencesReloadLayout()->getValue());
        form.chb_clearAndLoadSelectJob->setChecked(options->getPreferencesSelectJobOnClearAndLoad()->getValue());
        form.chb_useClientTime->setChecked(options->getPreferencesClientTime()->getValue());
    }
}

// Kept out of the header, where the form type is only declared and the unique_ptr could not delete
// it.
CVeltranoCommonPrefWidget::~CVeltranoCommonPrefWidget() = default;

// Stores every box whether or not it changed; a caller that wants to skip an unchanged page can
// ask checkModified first.
void CVeltranoCommonPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    options->getGUIAutoConnectControllers()->setValue(m_Form->chb_autoReconnect->isChecked());
    options->getPreferencesConfirmVeltranoShutdown()->setValue(m_Form->chb_shutdownConfirm->isChecked());
    options->getPreferencesReloadLayout()->setValue(m_Form->chb_layoutReload->isChecked());
    options->getPreferencesSaveLayout()->setValue(m_Form->chb_layoutSave->isChecked());
    options->getPreferencesSelectJobOnClearAndLoad()->setValue(m_Form->chb_clearAndLoadSelectJob->isChecked());
    options->getPreferencesClientTime()->setValue(m_Form->chb_useClientTime->isChecked());
}

bool CVeltranoCommonPrefWidget::checkModified()
{
    // Reset first, so a result from an earlier call cannot linger; with no options object the
    // answer is therefore false.
    m_Modified = false;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        m_Modified = m_Form->chb_autoReconnect->isChecked() != options->getGUIAutoConnectControllers()->getValue()
            || m_Form->chb_shutdownConfirm->isChecked() != options->getPreferencesConfirmVeltranoShutdown()->getValue()
            || m_Form->chb_layoutReload->isChecked() != options->getPreferencesReloadLayout()->getValue()
            || m_Form->chb_layoutSave->isChecked() != options->getPreferencesSaveLayout()->getValue()
            || m_Form->chb_useClientTime->isChecked() != options->getPreferencesClientTime()->getValue()
            || m_Form->chb_clearAndLoadSelectJob->isChecked()
                != options->getPreferencesSelectJobOnClearAndLoad()->getValue();
    }
    return m_Modified;
}

// Puts the options' default values into the boxes without storing them. If a default is true and
// the stored value false, checkModified returns true until apply has run or the box is cleared
// again.
void CVeltranoCommonPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    m_Form->chb_autoReconnect->setChecked(options->getGUIAutoConnectControllers()->getDefault());
    m_Form->chb_shutdownConfirm->setChecked(options->getPreferencesConfirmVeltranoShutdown()->getDefault());
    m_Form->chb_layoutSave->setChecked(options->getPreferencesSaveLayout()->getDefault());
    m_Form->chb_layoutReload->setChecked(options->getPreferencesReloadLayout()->getDefault());
    m_Form->chb_clearAndLoadSelectJob->setChecked(options->getPreferencesSelectJobOnClearAndLoad()->getDefault());
    m_Form->chb_useClientTime->setChecked(options->getPreferencesClientTime()->getDefault());
}
