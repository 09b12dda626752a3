/*
 * Edits the font and the size of the script editor, which are two separate options. showFont and
 * chosenFont form a pair around the font box: the first remembers which font went in and which one
 * the box made of it, the second undoes that substitution when the page is read. Both apply and
 * checkModified read the font through chosenFont, so a font the box cannot show is neither
 * reported as changed nor overwritten by its substitute.
 */
#include "Veltrano3/preferences/ScriptEditorPrefWidget.h"

#include "ui_FScriptEditorPreferences.h"

#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FontOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QtGlobal>

namespace {

// Sizes differing only in the last digits of a double are the same size.
bool sizesDiffer(double a, double b)
{
    // The tolerance is relative, one part in 10^12 of the smaller size: 12 against 12.5 gives
    // 5e11, more than 12, and differs; 12 against 12.000000000001 gives about 1 and does not. If
    // one size is zero, any other size differs from it.
    return qAbs(a - b) * 1000000000000.0 > qMin(qAbs(a), qAbs(b));
}

} // namespace

CScriptEditorPrefWidget::CScriptEditorPrefWidget(QWidget* parent)
    : QWidget(parent), m_Form(std::make_unique<Ui::FScriptEditorPreferences>())
{
    m_Form->setupUi(this);
    setName(tr("Script editor"));
    setCategory(tr("Script editor"));
    m_Keywords << name() << m_Form->lb_fontName->text() << m_Form->lb_fontSize->text();
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        showFont(options->getScriptEditorFont()->getValue());
        m_Form->sp_fontSize->setValue(options->getScriptEditorFontsize()->getValue());
    }
}

CScriptEditorPrefWidget::~CScriptEditorPrefWidget() = default;

void CScriptEditorPrefWidget::apply()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    options->getScriptEditorFont()->setValue(chosenFont());
    options->getScriptEditorFontsize()->setValue(m_Form->sp_fontSize->value());
}

bool CScriptEditorPrefWidget::checkModified()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    m_Modified = options
        && (chosenFont() != options->getScriptEditorFont()->getValue()
            || sizesDiffer(m_Form->sp_fontSize->value(), options->getScriptEditorFontsize()->getValue()));
    return m_Modified;
}

void CScriptEditorPrefWidget::restoreDefaults()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!options)
        return;
    showFont(options->getScriptEditorFont()->getDefault());
    m_Form->sp_fontSize->setValue(options->getScriptEditorFontsize()->getDefault());
}

void CScriptEditorPrefWidget::showFont(const QFont& font)
{
    m_Form->cb_font->setCurrentFont(font);
    m_FontPut = font;
    // Read back after setCurrentFont, since only then does the box show its own pick for the font.
    m_FontShown = m_Form->cb_font->currentFont();
}

QFont CScriptEditorPrefWidget::chosenFont() const
{
    // Untouched, the box stands for the font put into it (the system's fixed
    // font is often no family of the list): only a choice replaces it.
    const QFont current = m_Form->cb_font->currentFont();
    // Choosing another family and then the first shown one again also brings back m_FontPut.
    return current == m_FontShown ? m_FontPut : current;
}
