/*
 * Builds the two pen colour tables, indexed by pen number. Both functions return a freshly built
 * vector, so a caller may change its copy without touching the defaults.
 */
#include "Veltrano3/shell/ProgramConstants.h"

#include <QStringList>

QVector<QColor> defaultPenColors()
{
    // The position in the list is the pen number: "white" is pen 0 and "black" pen 32. Adding,
    // removing or moving a name renumbers the pens after it. The list has to hold StandardPenCount
    // names, as it is not padded like the HPGL table.
    static const QStringList names = {
        QStringLiteral("white"),           QStringLiteral("mediumblue"),     QStringLiteral("crimson"),
        QStringLiteral("forestgreen"),     QStringLiteral("orange"),         QStringLiteral("darkviolet"),
        QStringLiteral("mediumturquoise"), QStringLiteral("deeppink"),       QStringLiteral("gray"),
        QStringLiteral("cornflowerblue"),  QStringLiteral("orangered"),      QStringLiteral("limegreen"),
        QStringLiteral("gold"),            QStringLiteral("mediumorchid"),   QStringLiteral("cadetblue"),
        QStringLiteral("hotpink"),         QStringLiteral("silver"),         QStringLiteral("deepskyblue"),
        QStringLiteral("tomato"),          QStringLiteral("lawngreen"),      QStringLiteral("yellow"),
        QStringLiteral("fuchsia"),         QStringLiteral("aqua"),           QStringLiteral("pink"),
        QStringLiteral("gainsboro"),       QStringLiteral("navy"),           QStringLiteral("darkred"),
        QStringLiteral("darkgreen"),       QStringLiteral("darkgoldenrod"),  QStringLiteral("purple"),
        QStringLiteral("teal"),            QStringLiteral("mediumvioletred"), QStringLiteral("black")};
    QVector<QColor> colors;
    colors.reserve(names.size());
    for (const QString& name : names)
        colors.append(QColor(name));
    return colors;
}

QVector<QColor> hpglPenColors()
{
    QVector<QColor> colors = {QColor(Qt::white),  QColor(Qt::black),          QColor(Qt::red),
                              QColor(Qt::green),  QColor(Qt::blue),           QColor(QStringLiteral("aqua")),
                              QColor(Qt::darkMagenta), QColor(Qt::yellow)};
    // The eight colours above are pens 0 to 7; the loop appends 25 blacks for pens 8 to 32.
    while (colors.size() < StandardPenCount)
        colors.append(QColor(Qt::black));
    return colors;
}
