#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <cstring>
#include <vector>

// Writes IGES files in their 80-column form from a table of entities, and
// reads raw-lines words back into figures for the checks.
namespace IgesTestFiles {

// Tests fill this by position, as in {110, "0,0,0,1,1,0", -1, 0, -1, 5}, so new members belong at
// the end.
struct Entity
{
    int type = 0;
    QString values;        // the parameters after the type number, without the record delimiter
    int matrixEntity = -1; // index of the entity whose directory entry is the matrix, -1: none
    int form = 0;
    int lineCount = -1;    // parameter line count written in the directory; -1: the real one
    int useFlag = 0;       // 5: a curve in the parameter space of a surface
};

inline QString line(const QString& data, char section, int number)
{
    // Pads or cuts the data to 72 columns; the letter and seven digits make 80.
    return data.leftJustified(72, QLatin1Char(' '), true) + QLatin1Char(section) +
           QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

inline QString field(int value)
{
    return QStringLiteral("%1").arg(value, 8);
}

// Parameter lines of one entity: 64 columns of data, the directory pointer.
inline QStringList parameterLines(const QString& text, int pointer, int& sequence)
{
    QStringList lines;
    // Text of 130 characters gives three lines, and empty text still gives one. The sequence runs
    // on across entities through the reference.
    for (int i = 0; i < text.size() || i == 0; i += 64)
        lines << line(text.mid(i, 64).leftJustified(64, QLatin1Char(' ')) + field(pointer), 'P', sequence++);
    return lines;
}

// The delimiters must match those named in the global text and those used inside the values; only
// the one after the type and the one at the end are written here.
inline QByteArray file(const std::vector<Entity>& entities, const QString& global = QStringLiteral(",,;"),
                       char parameterDelimiter = ',', char recordDelimiter = ';')
{
    QStringList start{line(QStringLiteral("Written by the test."), 'S', 1)};
    QStringList globals;
    for (int i = 0, n = 1; i < global.size(); i += 72, ++n)
        globals << line(global.mid(i, 72), 'G', n);
    QStringList directory, parameters;
    int pSequence = 1;
    for (size_t k = 0; k < entities.size(); ++k) {
        const Entity& e = entities[k];
        const int dSequence = int(2 * k + 1);
        const QString text = QString::number(e.type) + QLatin1Char(parameterDelimiter) + e.values +
                             QLatin1Char(recordDelimiter);
        // Saved before parameterLines moves the counter on, as the directory needs the entity's
        // first line.
        const int firstP = pSequence;
        const QStringList pLines = parameterLines(text, dSequence, pSequence);
        parameters << pLines;
        // Index 2 becomes directory number 5, and 0 stands for no matrix. The target's type is not
        // checked, so a test can point to an entry that is no matrix.
        const int matrix = e.matrixEntity < 0 ? 0 : 2 * e.matrixEntity + 1;
        directory << line(field(e.type) + field(firstP) + field(0) + field(0) + field(0) + field(0) + field(matrix) +
                              field(0) + QStringLiteral("0000%1").arg(e.useFlag, 2, 10, QLatin1Char('0')) +
                              QStringLiteral("00"),
                          'D', dSequence);
        // A given lineCount changes only this field, not the lines written, so a test can make the
        // two disagree.
        directory << line(field(e.type) + field(0) + field(0) + field(e.lineCount < 0 ? pLines.size() : e.lineCount) +
                              field(e.form) + field(0) + field(0) + QStringLiteral("        ") + field(0),
                          'D', dSequence + 1);
    }
    const QString terminate = QStringLiteral("S%1G%2D%3P%4")
                                  .arg(start.size(), 7, 10, QLatin1Char('0'))
                                  .arg(globals.size(), 7, 10, QLatin1Char('0'))
                                  .arg(directory.size(), 7, 10, QLatin1Char('0'))
                                  .arg(parameters.size(), 7, 10, QLatin1Char('0'));
    const QStringList all = start + globals + directory + parameters + QStringList{line(terminate, 'T', 1)};
    return (all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
}

// One drawn figure: a dot (one point) or a subpath.
struct Figure
{
    bool dot = false;
    bool threeD = false;
    std::vector<QVector3D> points;
};

inline std::vector<Figure> figures(const QByteArray& hostOrder)
{
    // An odd last byte is dropped.
    std::vector<unsigned short> words(size_t(hostOrder.size() / 2));
    if (!words.empty())
        std::memcpy(words.data(), hostOrder.constData(), words.size() * 2);
    const auto number = [&](size_t at) {
        // The high word comes first: 0x41A0, 0x0000 gives 20.0.
        const quint32 bits = quint32(words[at]) << 16 | words[at + 1];
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return value;
    };
    std::vector<Figure> result;
    for (size_t i = 0; i < words.size();) {
        const unsigned short command = words[i];
        const bool threeD = (command & 0xF000) == 0x7000;
        // One command word plus two words for each of three or two coordinates.
        const size_t length = threeD ? 7 : 5;
        // Drops an incomplete last record, which also keeps number() within the words.
        if (i + length > words.size())
            break;
        const QVector3D point(number(i + 1), number(i + 3), threeD ? number(i + 5) : 0.0f);
        const unsigned short kind = command & 0x0FFF;
        // Both pairs of codes start a new figure; any other code adds its point to the latest one
        // and is ignored when there is none yet.
        if (kind == 0x41A || kind == 0x42A)
            result.push_back({true, threeD, {point}});
        else if (kind == 0x416 || kind == 0x426)
            result.push_back({false, threeD, {point}});
        else if (!result.empty())
            result.back().points.push_back(point);
        i += length;
    }
    return result;
}

} // namespace IgesTestFiles
