#include "TLV_CAL/operations/CorrectionFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

namespace TLV_CAL {

namespace {

const QString g_Root = QStringLiteral("DISTORTION");

QString nodeTypeText(HController controller, HNodeObject node)
{
    int length = 0;
    if (GetNodeTypeStringLen(controller, node, &length) != 0 || length <= 0)
        return QString();
    QByteArray buffer(length + 1, '\0');
    if (GetNodeTypeString(controller, node, buffer.data(), buffer.size()) != 0)
        return QString();
    return QString::fromUtf8(buffer.constData());
}

QStringList selectEntries(HController controller, HNodeObject node)
{
    QStringList entries;
    int count = 0;
    if (GetSelectEntriesCount(controller, node, &count) != 0)
        return entries;
    for (int i = 0; i < count; ++i) {
        int length = 0;
        if (GetSelectEntryLength(controller, node, i, &length) != 0 || length < 0)
            continue;
        QByteArray buffer(length + 1, '\0');
        if (GetSelectEntry(controller, node, i, buffer.data(), buffer.size()) == 0)
            entries << QString::fromUtf8(buffer.constData());
    }
    return entries;
}

// Qt's error texts end with their own full stop.
QString sentence(QString text)
{
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('.');
}

QString number(double value)
{
    return QLocale::c().toString(value, 'g', 7);
}

// Why `text` does not fit the node, or empty.
QString valueProblem(HController controller, const QString& path, const QString& text)
{
    const HNodeObject node = GetNode(controller, path.toUtf8().constData());
    // The controller would skip it and take the rest: half a correction.
    if (node == TLV_INVALID_HANDLE_VALUE)
        return QStringLiteral("The file names %1, which this controller does not have.").arg(path);
    const QString type = nodeTypeText(controller, node);
    if (type == QLatin1String("VAR:SELECT")) {
        const QStringList entries = selectEntries(controller, node);
        if (!entries.isEmpty() && !entries.contains(text))
            return QStringLiteral("The value \"%1\" of %2 is not one of its entries (%3).")
                .arg(text, path, entries.join(QStringLiteral(", ")));
        return QString();
    }
    const bool integer = type == QLatin1String("VAR:INT32") || type == QLatin1String("VAR:INT64");
    const bool real = type == QLatin1String("VAR:REAL32") || type == QLatin1String("VAR:REAL64");
    if (type == QLatin1String("VAR:BOOLEAN")) {
        if (text != QLatin1String("TRUE") && text != QLatin1String("FALSE"))
            return QStringLiteral("The value \"%1\" of %2 is neither TRUE nor FALSE.").arg(text, path);
        return QString();
    }
    if (!integer && !real)
        return QString();
    bool ok = false;
    const double value = integer ? double(text.toLongLong(&ok)) : QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("The value \"%1\" of %2 is not %3.")
            .arg(text, path, integer ? QStringLiteral("a whole number") : QStringLiteral("a number"));
    float minimum = 0.0f;
    float maximum = 0.0f;
    // A node without a range (both limits 0) takes any value of its type.
    if (GetMin(controller, node, &minimum) == 0 && GetMax(controller, node, &maximum) == 0 && minimum < maximum &&
        (value < double(minimum) || value > double(maximum)))
        return QStringLiteral("The value %1 of %2 is outside its range %3 to %4.")
            .arg(text, path, number(minimum), number(maximum));
    return QString();
}

} // namespace

QString CCorrectionFileCheck::problemOf(HController controller, const QByteArray& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("The file is empty.");
    QXmlStreamReader reader(text);
    struct CValue
    {
        QString path;
        QString text;
    };
    std::vector<CValue> values;
    QString node;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        if (!rootSeen) {
            rootSeen = true;
            if (name != g_Root)
                return QStringLiteral("The file holds <%1>, not a correction (<%2>).").arg(name, g_Root);
            continue;
        }
        if (name == QLatin1String("node")) {
            node = reader.attributes().value(QLatin1String("name")).toString();
        } else if (name == QLatin1String("var")) {
            const QString variable = reader.attributes().value(QLatin1String("name")).toString();
            const qint64 line = reader.lineNumber();
            const QString value = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (reader.hasError())
                break;
            if (node.isEmpty() || variable.isEmpty())
                return QStringLiteral("Line %1 holds a value without a node or variable name.").arg(line);
            values.push_back({node + QLatin1Char('.') + variable, value});
        }
    }
    if (reader.hasError()) {
        if (!rootSeen)
            return QStringLiteral("The file is not XML: %1").arg(sentence(reader.errorString()));
        return QStringLiteral("The file is damaged at line %1: %2")
            .arg(reader.lineNumber())
            .arg(sentence(reader.errorString()));
    }
    if (!rootSeen)
        return QStringLiteral("The file is not XML.");
    if (values.empty())
        return QStringLiteral("The file holds no correction values.");
    for (const CValue& value : values) {
        const QString problem = valueProblem(controller, value.path, value.text);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString CCorrectionFileCheck::problemOfFile(HController controller, const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("File does not exist.");
    if (info.size() > MaximumFileSize)
        return QStringLiteral("The file is larger than %1 MiB, far more than a correction.")
            .arg(MaximumFileSize / (1024 * 1024));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file cannot be read: %1").arg(sentence(file.errorString()));
    return problemOf(controller, file.read(MaximumFileSize));
}

} // namespace TLV_CAL
