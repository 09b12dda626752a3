/*
 * Builds the text of a CSV export and of a correction file, and checks or proposes the file names
 * for them. The CSV is csvHeader followed by csvTables; both choose their layout from the kind
 * text, so the two calls need the same kind. The correction file comes from dstText, which puts
 * separately rendered variables into the order of dstVariableNames. The functions keep no state
 * between calls apart from that constant list, and they write no files themselves.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionExport.h"

#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"

#include <cstring>

namespace ScanfieldCorrectionExport {

namespace {

// Up to 6 significant digits, the shorter of fixed and exponent notation.
QString rangeText(double value)
{
    // For example, 150.25 stays as it is and 1234567 becomes 1.23457e+06.
    return QString::number(double(float(value)), 'g', 6);
}

} // namespace

QString headerText(QString text)
{
    // Each such character is replaced one for one, so the text keeps its length.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QString csvHeader(const CsvHeader& header, const TLV_CORRECTIONGRID& grid)
{
    QString text;
    const auto line = [&text](const QString& content) { text += content + QLatin1Char('\n'); };
    line(QStringLiteral("NameOfDistortion=%1").arg(headerText(header.name)));
    line(QStringLiteral("ExportDate=%1").arg(header.date.toString(QStringLiteral("yyyy-MM-dd"))));
    line(QStringLiteral("KindOfDistortion=%1").arg(headerText(header.kind)));
    // The test is on the prefix and is case-sensitive. A kind that does not start with 2D gets the
    // long form with ranges and counts per axis.
    if (header.kind.startsWith(QLatin1String("2D"))) {
        line(QStringLiteral("ScanfieldSize=%1mm").arg(rangeText(double(float(grid.maxX) - float(grid.minX)))));
        line(QStringLiteral("NumberOfSamplingPoints=%1x%2").arg(grid.samplesX).arg(grid.samplesY));
    } else {
        line(QStringLiteral("ScanheadType=%1").arg(headerText(header.scanheadType)));
        line(QStringLiteral("MinimumX_mm=%1").arg(rangeText(grid.minX)));
        line(QStringLiteral("MaximumX_mm=%1").arg(rangeText(grid.maxX)));
        line(QStringLiteral("MinimumY_mm=%1").arg(rangeText(grid.minY)));
        line(QStringLiteral("MaximumY_mm=%1").arg(rangeText(grid.maxY)));
        line(QStringLiteral("MinimumZ_mm=%1").arg(rangeText(grid.minZ)));
        line(QStringLiteral("MaximumZ_mm=%1").arg(rangeText(grid.maxZ)));
        line(QStringLiteral("SamplesX=%1").arg(grid.samplesX));
        line(QStringLiteral("SamplesY=%1").arg(grid.samplesY));
        line(QStringLiteral("SamplesZ=%1").arg(grid.samplesZ));
    }
    line(QString());
    return text;
}

QString csvTables(const QString& kind, const TLV_CORRECTIONGRID& grid)
{
    // The check guarantees at least three values per sample and a block that holds all samples,
    // which the unchecked reads below rely on.
    if (CScanfieldCorrectionGridState::check(grid) != 0)
        return QString();
    const auto* bytes = static_cast<const unsigned char*>(grid.data);
    // 16-bit words in host order, the high word of each value first.
    const auto valueAt = [bytes](qint64 number) {
        // Copying the bytes avoids any alignment demand on the block. Words 1 and 2 give 1 * 65536
        // + 2 = 65538.
        quint16 words[2];
        std::memcpy(words, bytes + number * 4, sizeof words);
        return qint32((quint32(words[0]) << 16) | quint32(words[1]));
    };
    const bool planeLines = kind.startsWith(QLatin1String("3D"));
    // Kinds containing "correction" also get the AZ table; the others stop after AX and AY.
    const int tables = kind.contains(QLatin1String("correction")) ? 3 : 2;
    static const char* const titles[] = {"AX:", "AY:", "AZ:"};
    QString text;
    for (int z = 0; z < grid.samplesZ; ++z) {
        if (planeLines)
            text += QStringLiteral("Plane %1:\n").arg(z + 1);
        for (int k = 0; k < tables; ++k) {
            text += QLatin1String(titles[k]) + QLatin1Char('\n');
            for (int y = 0; y < grid.samplesY; ++y) {
                for (int x = 0; x < grid.samplesX; ++x) {
                    // x runs fastest, then y, then z. With 3 x 2 samples per plane, z = 1, y = 1,
                    // x = 2 gives (1 * 2 + 1) * 3 + 2 = 11, so with three values per sample its AX
                    // value is number 33.
                    const qint64 sample = (qint64(z) * grid.samplesY + y) * grid.samplesX + x;
                    text += QString::number(valueAt(sample * grid.valuesPerSample + k)) + QLatin1String("; ");
                }
                text += QLatin1Char('\n');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

const QStringList& dstVariableNames()
{
    static const QStringList names = {
        QStringLiteral("mode"),     QStringLiteral("config"),   QStringLiteral("opt_path"),
        QStringLiteral("tdy"),      QStringLiteral("dst_name"), QStringLiteral("lh_scale"),
        QStringLiteral("num_sqr"),  QStringLiteral("mrk_sqr"),  QStringLiteral("clip_max"),
        QStringLiteral("x_field"),  QStringLiteral("y_field"),  QStringLiteral("field_scale"),
        QStringLiteral("tbl")};
    return names;
}

QString dstText(const QList<QPair<QString, QString>>& renderings, const QString& fileName)
{
    QString text;
    // The outer loop fixes the output order whatever the order of the renderings. A name without a
    // rendering is skipped, and of several with the same name the first is used.
    for (const QString& name : dstVariableNames()) {
        for (const QPair<QString, QString>& rendering : renderings) {
            if (rendering.first != name)
                continue;
            QString part = rendering.second;
            // The first variable keeps whatever its rendering has in front of the quoted name;
            // later ones are cut to begin at that name, so such leading text is not repeated.
            if (name != dstVariableNames().first()) {
                const int at = part.indexOf(QLatin1Char('"') + name + QLatin1Char('"'));
                if (at > 0)
                    part = part.mid(at);
            }
            if (name == QLatin1String("mode"))
                part.replace(QLatin1String("Value=\"Distortion\""), QLatin1String("Value=\"Correction 65x65\""));
            // The name goes in unescaped, so it should have passed isAcceptableDstFileName: a
            // quote in it would end the value early. A value that is already filled does not match
            // and stays.
            if (name == QLatin1String("dst_name"))
                part.replace(QLatin1String("Value=\"\""), QStringLiteral("Value=\"%1\"").arg(fileName));
            text += part;
            break;
        }
    }
    return text;
}

bool isAcceptableDstFileName(const QString& fileName)
{
    // An empty name passes, since there is no character to object to.
    for (const QChar c : fileName)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

QString proposedFileName(const QString& correctionName, const QString& extension)
{
    QString name = correctionName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is not taken for the start of an extension. From "a\lens.01.dst" the
    // steps leave "lens.01", and the extension "csv" makes it "lens.01.csv".
    if (dot > 0)
        name.truncate(dot);
    QString kept;
    for (const QChar c : name)
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
            c == QLatin1Char(' '))
            kept += c;
    // Dots alone would name a folder.
    kept = kept.trimmed();
    if (kept.isEmpty() || kept.count(QLatin1Char('.')) == kept.size())
        return QString();
    return kept + QLatin1Char('.') + extension;
}

} // namespace ScanfieldCorrectionExport
