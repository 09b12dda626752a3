#pragma once

#include <QListView>

// A list view whose current row can be moved up and down by one place,
// keeping every role of the item and leaving it current.
class CExtendedListView : public QListView
{
    Q_OBJECT

public:
    explicit CExtendedListView(QWidget* parent = nullptr);

    bool canMoveCurrentItemUp() const;
    bool canMoveCurrentItemDown() const;
    bool hasCurrentItem() const;

public slots:
    void moveCurrentItemDown();
    void moveCurrentItemUp();

private:
    int rowCount() const;
    // Moves the current row one place down (1) or up (-1).
    void moveCurrentItem(int direction);
};
