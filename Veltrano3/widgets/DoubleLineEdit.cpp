/*
 * Reads the text as a plain or a relative number on each call and keeps no value of its own.
 */
#include "Veltrano3/widgets/DoubleLineEdit.h"

CDoubleLineEdit::CDoubleLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setText(QString());
    setAlignment(Qt::AlignRight);
    m_validator.setRelative(true);
    setValidator(&m_validator);
}

bool CDoubleLineEdit::isEmpty() const
{
    return text().isEmpty();
}

bool CDoubleLineEdit::isRelativeText(const QString& text)
{
    return text.startsWith(QLatin1String("++")) || text.startsWith(QLatin1String("--"))
        || text.startsWith(QLatin1String("+-")) || text.startsWith(QLatin1String("-+"));
}

bool CDoubleLineEdit::isRelative() const
{
    return isRelativeText(text());
}

double CDoubleLineEdit::getValue() const
{
    const QString current = text();
    if (current.isEmpty())
        return 0.0;
    // Dropping the first sign leaves a signed number: "++5" gives 5, "--5" and "+-5" give -5. Text
    // that is no number gives 0.0.
    return (isRelativeText(current) ? current.mid(1) : current).toDouble();
}

void CDoubleLineEdit::setValue(double val)
{
    // Six significant digits: 1234567 shows as 1.23457e+06.
    setText(QString::number(val, 'g', 6));
}

void CDoubleLineEdit::setEmpty()
{
    clear();
}
