#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>
#include <vector>

// Reading the section texts in which the controller keeps the focus and
// Z-mapping measurements: "[Name]" headers, each followed by "key=value" lines.
namespace MeasureTextSections {

// The bodies of the sections whose piece (the text after a "[") begins with
// each prefix, compared without regard to case, with every occurrence of
// the matching marker removed; an empty body for a section that is missing.
// A section that occurs twice counts with its later occurrence.
QStringList sections(const QString& text, const std::vector<std::pair<QString, QString>>& prefixAndMarker);

// The value of every "key=value" line of a section, in line order. A line
// that does not split at "=" into exactly two pieces is reported to
// `malformed` and counts as 0.0.
QVector<double> values(const QString& section, const std::function<void()>& malformed);

} // namespace MeasureTextSections
