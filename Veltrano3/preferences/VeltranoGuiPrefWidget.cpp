/*
 * Moves the GUI settings between the program's options and the controls of the form, in both
 * directions. The constructor fills the controls from the stored values, apply writes the controls
 * back, and checkModified compares both sides without writing to either. restoreDefaults puts the
 * options' defaults into the controls only, so they reach the options with the next apply. The two
 * radio groups go through tables that pair an option value with its button, so reading and writing
 * share one mapping. These methods fetch the options object anew at each call and leave controls
 * and options alone when there is none.
 */
#include "Veltrano3/preferences/VeltranoGuiPrefWidget.h"

#include "ui_FVeltranoGuiPrefWidget.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/SupportMode.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCommandLineParser>

#include <optional>
#include <utility>
#include <vector>

namespace {

using RadioGroup = std::vector<std::pair<int, QRadioButton*>>;

// Checks the button of the value; a value without a button checks none.
void checkRadioOfValue(const RadioGroup& group, int value)
{
    // The first matching pair ends the call. Checking one button of an exclusive group unchecks
    // its siblings, so the others need no handling here.
    for (const auto& [buttonValue, button] : group)
        if (buttonValue == value) {
            button->setChecked(true);
            return;
        }
    // An exclusive group only lets its last checked button go with exclusivity off.
    for (const auto& entry : group) {
        // With a value of 7 in the controller name group, for example, no pair matches, so its
        // five buttons are unchecked in turn and checkedValue then finds none.
        entry.second->setAutoExclusive(false);
        entry.second->setChecked(false);
        entry.second->setAutoExclusive(true);
    }
}

// The value of the first checked button in the group's order.
std::optional<int> checkedValue(const RadioGroup& group)
{
    for (const auto& [buttonValue, button] : group)
        if (button->isChecked())
            return buttonValue;
    // An empty result is not the same as 0, which is a real mode in both groups, so callers must
    // test the optional itself before they use the number.
    return std::nullopt;
}

// The numbers are the values held by the option, so a changed number makes an existing setting
// pick another button. The table holds plain pointers into the form and must not outlive it.
RadioGroup controllerNameButtons(const Ui::FVeltranoGuiPrefWidget& form)
{
    // The order in which apply looks for the checked button.
    return {{3, form.rb_controllerNameDisplayModeHostIP},
            {1, form.rb_controllerNameDisplayModeHostname},
            {0, form.rb_controllerNameDisplayModeIp},
            {2, form.rb_controllerNameDisplayModeIpHost},
            {4, form.rb_controllerNameDisplayModeHostAtIp}};
}

// The constructor also walks this table, so a button added here brings its text and tooltip into
// the keywords as well.
RadioGroup captionButtons(const Ui::FVeltranoGuiPrefWidget& form)
{
    return {{0, form.rb_dockWidgetCaptionDisplayModeContentTypeId},
            {1, form.rb_dockWidgetCaptionDisplayModeIdTypeContent},
            {2, form.rb_dockWidgetCaptionDisplayModeCustom}};
}

} // namespace

CVeltranoGuiPrefWidget::CVeltranoGuiPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVeltranoGuiPrefWidget>())
{
    // Must run first: it creates the controls and sets the texts that the keywords below are taken
    // from.
    m_Form->setupUi(this);
    setName(tr("GUI"));
    setCategory(tr("Veltrano"));
    const Ui::FVeltranoGuiPrefWidget& form = *m_Form;
    m_Keywords << name() << category() << form.gb_controllerNameDisplayMode->title()
               << form.rb_controllerNameDisplayModeHostIP->text() << form.rb_controllerNameDisplayModeHostname->text()
               << form.rb_controllerNameDisplayModeIp->text() << form.rb_controllerNameDisplayModeIpHost->text()
               << form.rb_controllerNameDisplayModeHostAtIp->text() << form.gb_dockWidgetCaptionDisplayMode->title();
    // Two passes over the table put the caption texts ahead of the caption tooltips in the
    // keywords.
    const RadioGroup captions = captionButtons(form);
    for (const auto& entry : captions)
        m_Keywords << entry.second->text();
    for (const auto& entry : captions)
        m_Keywords << entry.second->toolTip();
    m_Keywords << form.led_dockWidgetCaptionDisplayModeCustomized->toolTip();
    for (const QCheckBox* box : {form.cb_showCpuLoad, form.cb_showEnhancedJobDuration, form.cb_showToasts,
                                 form.cb_mouseWheel, form.cb_spinboxArrows})
        m_Keywords << box->text() << box->toolTip();

    loadFromOptions();
    // Hiding only takes the box out of view. It is still loaded, and apply and checkModified still
    // read it, so the option keeps its loaded value unless restoreDefaults has changed the box.
    if (!isSupportMode())
        form.cb_showCpuLoad->hide();
}

// Defaulted here because the unique_ptr needs the complete form type to delete it, and the class
// header only declares that type.
CVeltranoGuiPrefWidget::~CVeltranoGuiPrefWidget() = default;

void CVeltranoGuiPrefWidget::loadFromOptions()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    checkRadioOfValue(controllerNameButtons(*m_Form), options->getGUIControllerNameDisplayMode()->getValue());
    checkRadioOfValue(captionButtons(*m_Form), options->getGUIWidgetCaptionDisplayMode()->getValue());
    m_Form->led_dockWidgetCaptionDisplayModeCustomized->setText(options->getGUICustomWidgetCaption()->getValue());
    m_Form->cb_showCpuLoad->setChecked(options->getGUIShowQorCpuLoad()->getValue());
    m_Form->cb_showEnhancedJobDuration->setChecked(options->getGUIEnhancedLastJobDuration()->getValue());
    m_Form->cb_showToasts->setChecked(options->getPreferencesShowToasts()->getValue());
    m_Form->cb_mouseWheel->setChecked(options->getGUIMousewheel()->getValue());
    m_Form->cb_spinboxArrows->setChecked(options->getGUISpinboxArrows()->getValue());
}

// A new setting has to be added to loadFromOptions, checkModified and restoreDefaults as well as
// here, or the controls and the options drift apart.
void CVeltranoGuiPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    // A group without a checked button leaves its option as it is.
    if (const std::optional<int> mode = checkedValue(controllerNameButtons(*m_Form)))
        options->getGUIControllerNameDisplayMode()->setValue(*mode);
    if (const std::optional<int> mode = checkedValue(captionButtons(*m_Form)))
        options->getGUIWidgetCaptionDisplayMode()->setValue(*mode);
    // Written whichever caption mode is checked, so a custom text survives while another mode is
    // in use.
    options->getGUICustomWidgetCaption()->setValue(m_Form->led_dockWidgetCaptionDisplayModeCustomized->text());
    options->getPreferencesShowToasts()->setValue(m_Form->cb_showToasts->isChecked());
    options->getGUIShowQorCpuLoad()->setValue(m_Form->cb_showCpuLoad->isChecked());
    options->getGUIEnhancedLastJobDuration()->setValue(m_Form->cb_showEnhancedJobDuration->isChecked());
    options->getGUISpinboxArrows()->setValue(m_Form->cb_spinboxArrows->isChecked());
    options->getGUIMousewheel()->setValue(m_Form->cb_mouseWheel->isChecked());
}

bool CVeltranoGuiPrefWidget::checkModified()
{
    // Cleared first, so that a missing options object gives false and not the result of an earlier
    // call.
    m_Modified = false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return m_Modified;
    const std::optional<int> nameMode = checkedValue(controllerNameButtons(*m_Form));
    const std::optional<int> captionMode = checkedValue(captionButtons(*m_Form));
    // A group with nothing checked counts as unmodified, in line with apply, which would not write
    // it. With a stored name mode of 1 and the button of value 0 checked, 0 differs from 1 and the
    // result is true.
    m_Modified = (nameMode && *nameMode != options->getGUIControllerNameDisplayMode()->getValue())
        || (captionMode && *captionMode != options->getGUIWidgetCaptionDisplayMode()->getValue())
        || m_Form->led_dockWidgetCaptionDisplayModeCustomized->text() != options->getGUICustomWidgetCaption()->getValue()
        || m_Form->cb_showToasts->isChecked() != options->getPreferencesShowToasts()->getValue()
        || m_Form->cb_showCpuLoad->isChecked() != options->getGUIShowQorCpuLoad()->getValue()
        || m_Form->cb_showEnhancedJobDuration->isChecked() != options->getGUIEnhancedLastJobDuration()->getValue()
        || m_Form->cb_mouseWheel->isChecked() != options->getGUIMousewheel()->getValue()
        || m_Form->cb_spinboxArrows->isChecked() != options->getGUISpinboxArrows()->getValue();
    return m_Modified;
}

void CVeltranoGuiPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    checkRadioOfValue(controllerNameButtons(*m_Form), options->getGUIControllerNameDisplayMode()->getDefault());
    checkRadioOfValue(captionButtons(*m_Form), options->getGUIWidgetCaptionDisplayMode()->getDefault());
    m_Form->led_dockWidgetCaptionDisplayModeCustomized->setText(options->getGUICustomWidgetCaption()->getDefault());
    m_Form->cb_showCpuLoad->setChecked(options->getGUIShowQorCpuLoad()->getDefault());
    m_Form->cb_showEnhancedJobDuration->setChecked(options->getGUIEnhancedLastJobDuration()->getDefault());
    m_Form->cb_showToasts->setChecked(options->getPreferencesShowToasts()->getDefault());
    m_Form->cb_mouseWheel->setChecked(options->getGUIMousewheel()->getDefault());
    m_Form->cb_spinboxArrows->setChecked(options->getGUISpinboxArrows()->getDefault());
}
