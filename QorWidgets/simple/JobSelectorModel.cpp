#include "QorWidgets/simple/JobSelectorModel.h"

CJobSelectorModel::CJobSelectorModel(QObject* parent)
    : QStringListModel(parent)
{
}

QVariant CJobSelectorModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return QStringListModel::data(index, role);
}

bool CJobSelectorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::FontRole)
        return false;
    return QStringListModel::setData(index, value, role);
}
