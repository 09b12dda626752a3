#pragma once

#include <QItemSelectionModel>
#include <QPointer>

class QAbstractProxyModel;

// The selection of the tree view on the navigator filter, kept in step with a
// second selection model on the filter's source in both directions.
class CNavigatorViewFilterSelection : public QItemSelectionModel
{
    Q_OBJECT

public:
    CNavigatorViewFilterSelection(QAbstractProxyModel* proxyModel, QItemSelectionModel* sourceSelectionModel,
                                  QObject* parent = nullptr);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

public slots:
    void sourceSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    QPointer<QAbstractProxyModel> m_proxyModel;
    QPointer<QItemSelectionModel> m_sourceSelectionModel;
};
