#pragma once

#include <QFrame>
#include <QPointer>

class QAbstractItemView;
class QBoxLayout;
class QComboBox;
class QStyleOptionComboBox;

// The pop-up window of the layer chooser: holds the list of layers and
// behaves like a combo box's own drop-down, except that choosing a row
// does not close it.
class CVeLayersListContainer : public QFrame
{
    Q_OBJECT
public:
    explicit CVeLayersListContainer(QComboBox* parent);
    ~CVeLayersListContainer() override;

    QAbstractItemView* itemView() const { return m_view; }
    // Takes the view into the pop-up; a previous view it holds is deleted.
    void setItemView(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStyleOptionComboBox comboStyleOption() const;

    QComboBox* m_comboBox = nullptr;
    QPointer<QAbstractItemView> m_view;
    QBoxLayout* m_layout = nullptr;
};
