/*
 * Remembers the line edit's text on each change and, when editing finishes, cleans it up and sets
 * it as the value.
 */
#include "Veltrano3/widgets/DoubleSpinBox.h"

#include "TLV_Common/util/MathUtil.h"
#include "TLV_Common/validators/DoubleValidator.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

CDoubleSpinBox::CDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    lineEdit()->setLocale(QLocale::c());
    setLocale(QLocale::c());
    lineEdit()->setValidator(new TLV_Common::CDoubleValidator(lineEdit()));
    lineEdit()->selectAll();
    connect(lineEdit(), &QLineEdit::textChanged, this, &CDoubleSpinBox::onTextChanged);
    connect(this, &QDoubleSpinBox::editingFinished, this, &CDoubleSpinBox::onEditingFinished);
}

void CDoubleSpinBox::onTextChanged(const QString& text)
{
    m_editedText = text;
}

void CDoubleSpinBox::onEditingFinished()
{
    // Nothing has changed since the last commit.
    if (m_editedText.isEmpty())
        return;
    static const QRegularExpression letters(QStringLiteral("[a-zA-Z]"));
    // "12,5 mm" becomes "12,5 " without its letters, then "12,5", then "12.5".
    QString text = m_editedText;
    text.remove(letters);
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    setValue(TLV_Common::CMathUtil::stringToDouble(text, QLocale::c()));
    // Must come last: setValue may rewrite the line edit, which fills m_editedText again through
    // onTextChanged.
    m_editedText.clear();
}
