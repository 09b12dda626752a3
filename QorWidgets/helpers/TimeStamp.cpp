/*
 * Splits a date-time into six numbers and puts them into the pattern's places, the day into the
 * lowest-numbered one.
 */
#include "QorWidgets/helpers/TimeStamp.h"

namespace QorWidgets {

QString timeStampText(const QString& pattern, const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Counted from 1900 first: 2026 gives 126, then 26.
    int year = date.year() - 1900;
    if (year > 100)
        year -= 100;
    // Pads to two digits, so 7 becomes "07"; longer numbers are not cut.
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return pattern.arg(two(date.day()), two(date.month()), two(year), two(clock.hour()),
                       two(clock.minute()), two(clock.second()));
}

} // namespace QorWidgets
