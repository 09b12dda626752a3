#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QStringListModel>

// The job selector's list: plain texts only, no fonts, colours or other roles.
class QORWIDGETS_EXPORT CJobSelectorModel : public QStringListModel
{
    Q_OBJECT

public:
    explicit CJobSelectorModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
};
