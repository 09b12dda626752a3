#pragma once

#include <QAbstractListModel>
#include <QPointer>

class IVectorEditorLayers;

// The rows of the layer chooser: one checkable row per switchable layer of
// the active vector editor, read from the view at every paint.
class CVeLayersListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CVeLayersListModel(QObject* parent = nullptr);
    ~CVeLayersListModel() override;

    // The layers of the active view, or null; a change resets the model.
    void setLayerList(IVectorEditorLayers* layers);
    // Null once the view behind the layers is gone.
    IVectorEditorLayers* layerList() const;
    // Rows appear and go with the view's scene without notice: the list
    // takes them afresh (at every opening).
    void reread();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Switches the layer; the row shows the new state at its next repaint.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void process_layersDestroyed();

    IVectorEditorLayers* m_layers = nullptr;
    // The view that implements m_layers: closing it must not leave the
    // chooser asking a deleted view on its next paint.
    QPointer<QObject> m_layersObject;
    bool m_layersTracked = false;
};
