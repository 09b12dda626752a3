#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// The display texts of a parent's rows.
inline QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

// The first row below `parent` whose bare name (edit text) is `name`.
inline QModelIndex childNamed(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data(Qt::EditRole).toString() == name)
            return child;
    }
    return QModelIndex();
}

// The first row anywhere below `parent`, depth first, whose bare name is `name`.
// A row without an index is skipped.
inline QModelIndex findRow(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (!child.isValid())
            continue;
        if (child.data(Qt::EditRole).toString() == name)
            return child;
        const QModelIndex below = findRow(model, child, name);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}
