#pragma once

#include <QComboBox>

class CVeLayersListContainer;
class CVeLayersListDelegate;
class CVeLayersListModel;
class IVectorEditorLayers;
class QListView;

// The mode tool bar's chooser of the vector editor's layers. It always reads
// "Layers"; its drop-down is a checkable list of the active view's
// switchable layers, and checking a row switches the layer at once.
class CVeLayersComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CVeLayersComboBox(QWidget* parent = nullptr);
    ~CVeLayersComboBox() override;

    // The layers of the active vector editor, or null.
    void setLayers(IVectorEditorLayers* layers);
    IVectorEditorLayers* getLayers() const;

    void showPopup() override;
    void hidePopup() override;

    // The drop-down's window and list, null before it first opened.
    CVeLayersListContainer* popupContainer() const { return m_container; }
    QListView* layersView() const { return m_listView; }
    CVeLayersListModel* layersModel() const { return m_model; }

private:
    QRect popupGeometry(const QSize& size) const;

    CVeLayersListContainer* m_container = nullptr;
    QListView* m_listView = nullptr;
    CVeLayersListModel* m_model = nullptr;
    CVeLayersListDelegate* m_delegate = nullptr;
};
