/*
 * Keeps the tree view's selection on a proxy model and a second selection on its source model in
 * step. A change made in the view is applied here first and then mapped to the source index by
 * index. A change in the source comes back through the selectionChanged signal and is applied with
 * the base class's select, so it does not travel to the source again.
 */
#include "Veltrano3/navigator/NavigatorViewFilterSelection.h"

#include <QAbstractProxyModel>

CNavigatorViewFilterSelection::CNavigatorViewFilterSelection(QAbstractProxyModel* proxyModel,
                                                             QItemSelectionModel* sourceSelectionModel,
                                                             QObject* parent)
    : QItemSelectionModel(proxyModel, parent), m_proxyModel(proxyModel), m_sourceSelectionModel(sourceSelectionModel)
{
    if (sourceSelectionModel)
        connect(sourceSelectionModel, &QItemSelectionModel::selectionChanged, this,
                &CNavigatorViewFilterSelection::sourceSelectionChanged);
}

void CNavigatorViewFilterSelection::select(const QItemSelection& selection,
                                           QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel::select(selection, command);
    // Both pointers are QPointers and turn null when their object is destroyed; the view's own
    // selection above still works then.
    if (!m_proxyModel || !m_sourceSelectionModel)
        return;
    for (const QModelIndex& index : m_proxyModel->mapSelectionToSource(selection).indexes()) {
        if (command & Clear)
            m_sourceSelectionModel->select(index, Clear);
        const bool rowSelected = m_sourceSelectionModel->isRowSelected(index.row(), index.parent());
        if ((command & Select) && !rowSelected)
            m_sourceSelectionModel->select(index, Select);
        else if ((command & Deselect) && rowSelected)
            m_sourceSelectionModel->select(index, Deselect);
        else
            m_sourceSelectionModel->select(index, command);
    }
}

void CNavigatorViewFilterSelection::sourceSelectionChanged(const QItemSelection& selected,
                                                           const QItemSelection& deselected)
{
    if (!m_proxyModel)
        return;
    // The base's select: nothing goes back to the source.
    QItemSelectionModel::select(m_proxyModel->mapSelectionFromSource(deselected), Deselect);
    // Rows already selected are passed over, which also quiets the echo of a selection that
    // select() has just sent to the source.
    for (const QModelIndex& index : m_proxyModel->mapSelectionFromSource(selected).indexes()) {
        if (!isRowSelected(index.row(), index.parent()))
            QItemSelectionModel::select(QItemSelection(index, index), Select);
    }
}
