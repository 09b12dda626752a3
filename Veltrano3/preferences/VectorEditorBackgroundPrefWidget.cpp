/*
 * Lets the user set five colours and four check boxes that mirror nine options. backgroundRowsOf
 * pairs each control with its option, and loading, storing, comparing and resetting are loops over
 * that table with a visitor for the task. std::visit picks the overload for a check box or a
 * colour button, so a further row joins all four operations once it is in the table. The search
 * keywords are gathered separately in the constructor.
 */
#include "Veltrano3/preferences/VectorEditorBackgroundPrefWidget.h"

#include "ui_FVectorEditorBackgroundPrefWidget.h"

#include "QorWidgets/generic/ColorSelectButton.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <variant>
#include <vector>

namespace {

using BooleanRow = std::pair<QCheckBox*, TLV_Common::CBooleanOption*>;
using ColorRow = std::pair<CColorSelectButton*, TLV_Common::CColorOption*>;
using Row = std::variant<BooleanRow, ColorRow>;

// The controls with their options, in the order apply writes them.
std::vector<Row> backgroundRowsOf(const Ui::FVectorEditorBackgroundPrefWidget& form, const CVeltranoOptions& options)
{
    // The pointers are borrowed from the form and the options, so the table is built afresh for
    // each loop and not kept. Two pair types in one variant let check boxes and colour buttons
    // share one ordered list.
    return {ColorRow{form.pb_pageBackColor, options.getVectorEditorPageBackColor()},
            BooleanRow{form.cb_coordShow, options.getVectorEditorPageCoordShow()},
            ColorRow{form.pb_coordColor, options.getVectorEditorPageCoordColor()},
            BooleanRow{form.cb_moveRectShow, options.getVectorEditorPageMoveRectShow()},
            ColorRow{form.pb_moveRectColor, options.getVectorEditorPageMoveRectColor()},
            BooleanRow{form.cb_markRectShow, options.getVectorEditorPageMarkRectShow()},
            ColorRow{form.pb_markRectColor, options.getVectorEditorPageMarkRectColor()},
            BooleanRow{form.cb_clipRectShow, options.getVectorEditorPageClipRectShow()},
            ColorRow{form.pb_clipRectColor, options.getVectorEditorPageClipRectColor()}};
}

struct ShowValue
{
    // False shows the stored value, true the default; either way the option is only read.
    bool useDefault;
    void operator()(const BooleanRow& row) const
    {
        row.first->setChecked(useDefault ? row.second->getDefault() : row.second->getValue());
    }
    void operator()(const ColorRow& row) const
    {
        row.first->setColor(useDefault ? row.second->getDefault() : row.second->getValue());
    }
};

// The opposite direction to ShowValue: the option takes what the control holds, changed or not.
// Rows are independent, so a colour is stored even while its check box is off.
struct StoreValue
{
    void operator()(const BooleanRow& row) const { row.second->setValue(row.first->isChecked()); }
    void operator()(const ColorRow& row) const { row.second->setValue(row.first->getColor()); }
};

// Each row is judged by itself: clearing cb_coordShow while its option is true is a difference,
// whatever the colour next to it in the table.
struct DiffersFromValue
{
    bool operator()(const BooleanRow& row) const { return row.first->isChecked() != row.second->getValue(); }
    bool operator()(const ColorRow& row) const { return row.first->getColor() != row.second->getValue(); }
};

} // namespace

CVectorEditorBackgroundPrefWidget::CVectorEditorBackgroundPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FVectorEditorBackgroundPrefWidget>())
{
    m_Form->setupUi(this);
    setName(tr("Background"));
    // The dialog groups pages by category text. The Common and Page pages ask for the same title,
    // so they share a tab widget with this one.
    setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
    const Ui::FVectorEditorBackgroundPrefWidget& form = *m_Form;
    m_Keywords << name() << category() << form.gb_view->title() << form.lab_pageBackColor->text()
               << form.pb_pageBackColor->toolTip();
    // Each check box with its colour button, for the keywords alone. The page's background colour
    // has no check box, so its texts are added above.
    const std::pair<QCheckBox*, CColorSelectButton*> shownRows[] = {{form.cb_coordShow, form.pb_coordColor},
                                                                    {form.cb_moveRectShow, form.pb_moveRectColor},
                                                                    {form.cb_markRectShow, form.pb_markRectColor},
                                                                    {form.cb_clipRectShow, form.pb_clipRectColor}};
    for (const auto& [box, button] : shownRows)
        m_Keywords << box->text() << box->toolTip() << button->toolTip();
    // Without options the controls keep what the form gave them.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        for (const Row& row : backgroundRowsOf(form, *options))
            std::visit(ShowValue{false}, row);
}

CVectorEditorBackgroundPrefWidget::~CVectorEditorBackgroundPrefWidget() = default;

void CVectorEditorBackgroundPrefWidget::apply()
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        for (const Row& row : backgroundRowsOf(*m_Form, *options))
            std::visit(StoreValue{}, row);
}

bool CVectorEditorBackgroundPrefWidget::checkModified()
{
    // Reset first, since the loop can only set the flag: otherwise a page once modified would stay
    // so after apply.
    m_Modified = false;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        for (const Row& row : backgroundRowsOf(*m_Form, *options))
            if (std::visit(DiffersFromValue{}, row)) {
                m_Modified = true;
                break;
            }
    return m_Modified;
}

void CVectorEditorBackgroundPrefWidget::restoreDefaults()
{
    // The constructor's loop with defaults in place of stored values; the options change only with
    // the next apply.
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        for (const Row& row : backgroundRowsOf(*m_Form, *options))
            std::visit(ShowValue{true}, row);
}
