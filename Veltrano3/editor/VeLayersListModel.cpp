/*
 * Presents an IVectorEditorLayers as a flat Qt list without copying its data: count, name, icon
 * and check state are asked anew at each call. Those calls go through layerList(), which is null
 * when no layers are set or their object is gone, and the model then looks empty. Exceptions are
 * reported and turned into an empty answer, because they must not travel through Qt's view code.
 */
#include "Veltrano3/editor/VeLayersListModel.h"

#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

CVeLayersListModel::CVeLayersListModel(QObject* parent) : QAbstractListModel(parent) { }

CVeLayersListModel::~CVeLayersListModel() = default;

void CVeLayersListModel::setLayerList(IVectorEditorLayers* layers)
{
    if (layers == layerList())
        return;
    beginResetModel();
    if (m_layersObject)
        QObject::disconnect(m_layersObject, &QObject::destroyed, this, nullptr);
    m_layers = layers;
    // The interface has a virtual destructor, so the object behind it is
    // found whatever base order its class has.
    m_layersObject = dynamic_cast<QObject*>(layers);
    // Tells two kinds of null m_layersObject apart: layers that are no QObject cannot be watched
    // and stay in use, while a tracked object that has turned null was destroyed.
    m_layersTracked = m_layersObject != nullptr;
    if (m_layersObject)
        QObject::connect(m_layersObject, &QObject::destroyed, this, &CVeLayersListModel::process_layersDestroyed);
    endResetModel();
}

IVectorEditorLayers* CVeLayersListModel::layerList() const
{
    if (m_layersTracked && !m_layersObject)
        return nullptr;
    return m_layers;
}

void CVeLayersListModel::reread()
{
    beginResetModel();
    endResetModel();
}

void CVeLayersListModel::process_layersDestroyed()
{
    // Qt clears the QPointer before it emits destroyed(), so layerList() is already null here; the
    // reset makes attached views drop the rows they still hold.
    beginResetModel();
    m_layers = nullptr;
    m_layersObject = nullptr;
    m_layersTracked = false;
    endResetModel();
}

int CVeLayersListModel::rowCount(const QModelIndex& parent) const
{
    IVectorEditorLayers* layers = layerList();
    // A valid parent is itself a row, and rows of a flat list have no children.
    if (parent.isValid() || !layers)
        return 0;
    try {
        // A negative count is no valid row count: -1 becomes 0.
        return qMax(0, layers->layerCount());
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(const_cast<CVeLayersListModel*>(this),
                                                             QStringLiteral("CVeLayersListModel::rowCount()"));
        return 0;
    }
}

QVariant CVeLayersListModel::data(const QModelIndex& index, int role) const
{
    IVectorEditorLayers* layers = layerList();
    if (!index.isValid() || !layers)
        return QVariant();
    try {
        switch (role) {
        case Qt::DisplayRole:
            return layers->layerName(index.row());
        case Qt::DecorationRole:
            return layers->layerIcon(index.row());
        case Qt::CheckStateRole:
            return layers->isLayerActive(index.row()) ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
        }
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(const_cast<CVeLayersListModel*>(this),
                                                             QStringLiteral("CVeLayersListModel::data()"));
        return QVariant();
    }
}

Qt::ItemFlags CVeLayersListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    try {
        return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(const_cast<CVeLayersListModel*>(this),
                                                             QStringLiteral("CVeLayersListModel::flags()"));
        return Qt::NoItemFlags;
    }
}

bool CVeLayersListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    IVectorEditorLayers* layers = layerList();
    if (role != Qt::CheckStateRole || !index.isValid() || !layers)
        return false;
    try {
        // Checked (2) and PartiallyChecked (1) both switch the layer on; only Unchecked (0)
        // switches it off.
        layers->setLayerActive(index.row(), value.toInt() != Qt::Unchecked);
        return true;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CVeLayersListModel::setData()"));
        return false;
    }
}
