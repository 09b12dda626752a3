/*
 * Checks right-aligned entry against the int range and converts the text to an int on demand.
 * CDoubleLineEdit decides which text counts as relative, so both editors follow one rule.
 */
#include "Veltrano3/widgets/IntLineEdit.h"

#include "Veltrano3/widgets/DoubleLineEdit.h"

#include <limits>

CIntLineEdit::CIntLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setText(QString());
    setAlignment(Qt::AlignRight);
    // Accepting more than getValue can return would turn large entries into 0.
    m_validator.setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_validator.setRelative(true);
    setValidator(&m_validator);
}

bool CIntLineEdit::isEmpty() const
{
    return text().isEmpty();
}

bool CIntLineEdit::isRelative() const
{
    return CDoubleLineEdit::isRelativeText(text());
}

int CIntLineEdit::getValue() const
{
    const QString current = text();
    if (current.isEmpty())
        return 0;
    // "++5" loses its first sign and converts as "+5", giving 5; "--5" gives -5.
    return (isRelative() ? current.mid(1) : current).toInt(nullptr, 10);
}

void CIntLineEdit::setValue(int val)
{
    setText(QString::number(val, 10));
}

void CIntLineEdit::setEmpty()
{
    clear();
}
