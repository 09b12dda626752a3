/*
 * Moves the vector editor's drawing settings between the controls of the page and the program's
 * options. rowsOf pairs check boxes and colour buttons with their options; the constructor,
 * checkModified and restoreDefaults loop over these pairs, while apply writes each option by name.
 * Paint mode and the standard colour stand outside the pairs, since the first is spread over two
 * radio buttons and the second is one entry of the pen colour vector. Each method that touches
 * options first checks that the lifetime manager returned an options object.
 */
#include "Veltrano3/preferences/VectorEditorViewPrefWidget.h"

#include "ui_FVectorEditorViewPrefWidget.h"

#include "QorWidgets/generic/ColorSelectButton.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/preferences/DefaultPen.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <utility>
#include <vector>

namespace {

// These numbers go into the option as they stand, so changing them would give a mode stored
// earlier another meaning.
const int QualityPaintMode = 1;
const int SpeedPaintMode = 0;

using BooleanRows = std::vector<std::pair<QCheckBox*, TLV_Common::CBooleanOption*>>;
using ColorRows = std::vector<std::pair<CColorSelectButton*, TLV_Common::CColorOption*>>;

// The check boxes and colour buttons with their options, in the order apply writes them.
struct ViewRows
{
    // The rows own nothing they point to; they are built anew for each use and dropped when the
    // calling method ends.
    BooleanRows booleans;
    ColorRows colors;
};

// Each control must be paired with the same option that apply stores it in, otherwise the page
// would load one setting and save another. A new check box or colour button therefore needs an
// entry here as well as a line in apply. Callers test the options pointer before they dereference
// it for this call.
ViewRows rowsOf(const Ui::FVectorEditorViewPrefWidget& form, const CVeltranoOptions& options)
{
    return {{{form.cb_showHighlightedObjects, options.getVectorEditorObjectsHighlightedShow()},
             {form.cb_showLineEndsAsArrows, options.getVectorEditorObjectsLineEndPointArrowsShow()},
             {form.cb_showLineStartPoints, options.getVectorEditorObjectsLineStartPointsShow()},
             {form.cb_showOverlayBoundingBox, options.getVectorEditorOverlaysBoundingBoxShow()},
             {form.cb_showGrid, options.getVectorEditorGridShow()},
             {form.cb_showRulers, options.getVectorEditorCommonShowRulers()}},
            {{form.pb_selectedObjectsColor, options.getVectorEditorObjectsSelectedColor()},
             {form.pb_inactiveObjectsColor, options.getVectorEditorObjectsInactiveColor()},
             {form.pb_highlightedObjectsColor, options.getVectorEditorObjectsHighlightedColor()},
             {form.pb_lineStartPointsColor, options.getVectorEditorObjectsLineStartPointsColor()},
             {form.pb_lineEndPointArrowsColor, options.getVectorEditorObjectsLineEndPointArrowsColor()},
             {form.pb_overlayBoundingBoxColor, options.getVectorEditorOverlaysBoundingBoxColor()},
             {form.pb_gridColor, options.getVectorEditorGridColor()}}};
}

} // namespace

CVectorEditorViewPrefWidget::CVectorEditorViewPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVectorEditorViewPrefWidget>())
{
    // Creates the controls that everything below reads, so it has to come first.
    m_Form->setupUi(this);
    setName(tr("View"));
    setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
    const Ui::FVectorEditorViewPrefWidget& form = *m_Form;
    m_Keywords << name() << category() << form.gb_paintMode->title() << form.gb_paintMode->toolTip()
               << form.rb_quality->text() << form.rb_quality->toolTip() << form.rb_speed->text()
               << form.rb_speed->toolTip() << form.lab_standardObjectsColor->text()
               << form.lab_selectedObjectsColor->text() << form.lab_inactiveObjectsColor->text()
               << form.pb_standardObjectsColor->toolTip() << form.pb_selectedObjectsColor->toolTip()
               << form.pb_inactiveObjectsColor->toolTip();
    // The bounding-box controls add no keywords; both are hidden at the end of the constructor.
    for (QCheckBox* box : {form.cb_showHighlightedObjects, form.cb_showLineStartPoints, form.cb_showLineEndsAsArrows,
                           form.cb_showGrid, form.cb_showRulers})
        m_Keywords << box->text() << box->toolTip();
    m_Keywords << form.pb_highlightedObjectsColor->toolTip() << form.pb_lineStartPointsColor->toolTip()
               << form.pb_lineEndPointArrowsColor->toolTip() << form.pb_gridColor->toolTip();

    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        // Only the stored value 1 selects quality; 0 and any other number, such as 2, select
        // speed.
        const bool quality = options->getVectorEditorCommonPaintMode()->getValue() == QualityPaintMode;
        (quality ? form.rb_quality : form.rb_speed)->setChecked(true);
        const ViewRows rows = rowsOf(form, *options);
        for (const auto& [box, option] : rows.booleans)
            box->setChecked(option->getValue());
        // Read from the pen colour vector at the default pen, because the standard colour has no
        // option of its own.
        form.pb_standardObjectsColor->setColor(options->getStandardPenColors()->getValueAt(DefaultPen));
        for (const auto& [button, option] : rows.colors)
            button->setColor(option->getValue());
    }
    // The editor draws no bounding-box overlay yet; its options still go through the page.
    for (QWidget* control : std::initializer_list<QWidget*>{form.cb_showOverlayBoundingBox, form.pb_overlayBoundingBoxColor}) {
        // Both controls were filled above like the others, so they match their options and do not
        // make the page count as modified by themselves.
        control->setEnabled(false);
        control->hide();
    }
}

// The form type is complete only in this source file, which deleting it through the unique_ptr
// requires.
CVectorEditorViewPrefWidget::~CVectorEditorViewPrefWidget() = default;

CGenericColorSelectButton* CVectorEditorViewPrefWidget::getStandardObjectsColorButton() const
{
    // The button remains a child of the page, so the caller must not delete it or use it after the
    // page is gone.
    return m_Form->pb_standardObjectsColor;
}

void CVectorEditorViewPrefWidget::on_defaultPenColorChanged(QColor newColor)
{
    // Setting the colour only when it differs ends the exchange with the pens page, which follows
    // this button in the same way.
    if (m_Form->pb_standardObjectsColor->getColor() != newColor)
        m_Form->pb_standardObjectsColor->setColor(newColor);
}

void CVectorEditorViewPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const Ui::FVectorEditorViewPrefWidget& form = *m_Form;
    // The two radio buttons become one number: 1 if quality is checked, otherwise 0. No other mode
    // is ever written from here.
    options->getVectorEditorCommonPaintMode()->setValue(form.rb_quality->isChecked() ? QualityPaintMode
                                                                                     : SpeedPaintMode);
    options->getVectorEditorObjectsSelectedColor()->setValue(form.pb_selectedObjectsColor->getColor());
    options->getVectorEditorObjectsInactiveColor()->setValue(form.pb_inactiveObjectsColor->getColor());
    options->getVectorEditorObjectsHighlightedShow()->setValue(form.cb_showHighlightedObjects->isChecked());
    options->getVectorEditorObjectsHighlightedColor()->setValue(form.pb_highlightedObjectsColor->getColor());
    options->getVectorEditorObjectsLineEndPointArrowsShow()->setValue(form.cb_showLineEndsAsArrows->isChecked());
    options->getVectorEditorObjectsLineStartPointsColor()->setValue(form.pb_lineStartPointsColor->getColor());
    options->getVectorEditorObjectsLineStartPointsShow()->setValue(form.cb_showLineStartPoints->isChecked());
    options->getVectorEditorObjectsLineEndPointArrowsColor()->setValue(form.pb_lineEndPointArrowsColor->getColor());
    options->getVectorEditorOverlaysBoundingBoxShow()->setValue(form.cb_showOverlayBoundingBox->isChecked());
    options->getVectorEditorOverlaysBoundingBoxColor()->setValue(form.pb_overlayBoundingBoxColor->getColor());
    options->getVectorEditorGridShow()->setValue(form.cb_showGrid->isChecked());
    options->getVectorEditorGridColor()->setValue(form.pb_gridColor->getColor());
    options->getVectorEditorCommonShowRulers()->setValue(form.cb_showRulers->isChecked());
    // The standard colour is pen 1's: the pens page writes it.
}

bool CVectorEditorViewPrefWidget::checkModified()
{
    m_Modified = false;
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return m_Modified;
    const Ui::FVectorEditorViewPrefWidget& form = *m_Form;
    // A stored mode other than quality and speed shows speed and is left as it is.
    const int paintMode = options->getVectorEditorCommonPaintMode()->getValue();
    // Each half pairs a stored mode with the opposite button. With 1 stored and speed checked the
    // first half is true; with 2 stored neither half can be true, so the paint mode then reports
    // no change.
    m_Modified = (paintMode == QualityPaintMode && form.rb_speed->isChecked())
        || (paintMode == SpeedPaintMode && form.rb_quality->isChecked());
    const ViewRows rows = rowsOf(form, *options);
    // m_Modified stands first in each of these expressions, so a difference found earlier survives
    // and the remaining controls are no longer compared.
    for (const auto& [box, option] : rows.booleans)
        m_Modified = m_Modified || box->isChecked() != option->getValue();
    for (const auto& [button, option] : rows.colors)
        m_Modified = m_Modified || button->getColor() != option->getValue();
    // The standard colour counts as a change here although apply leaves it alone, so the result
    // stays true after this page's apply until the stored colour of the default pen equals the
    // button's.
    m_Modified = m_Modified
        || form.pb_standardObjectsColor->getColor() != options->getStandardPenColors()->getValueAt(DefaultPen);
    return m_Modified;
}

// Changes the controls only; the options keep their values until apply, so checkModified
// afterwards reports whether the defaults differ from what is stored.
void CVectorEditorViewPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    const Ui::FVectorEditorViewPrefWidget& form = *m_Form;
    const bool quality = options->getVectorEditorCommonPaintMode()->getDefault() == QualityPaintMode;
    (quality ? form.rb_quality : form.rb_speed)->setChecked(true);
    const ViewRows rows = rowsOf(form, *options);
    for (const auto& [box, option] : rows.booleans)
        box->setChecked(option->getDefault());
    // The default comes from the pen colour vector too, so this button and the default pen's
    // button on the pens page are reset to the same colour.
    form.pb_standardObjectsColor->setColor(options->getStandardPenColors()->getDefaultAt(DefaultPen));
    for (const auto& [button, option] : rows.colors)
        button->setColor(option->getDefault());
}
