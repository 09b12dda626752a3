#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CLutModel;

// One row (row view) or one column (column view) of a look-up table drawn
// as a curve of points; editable cells are drawn large and can be clicked.
class QORWIDGETS_EXPORT CLutEditorGraphics : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowView = 1;
    static constexpr int ColumnView = 2;

    explicit CLutEditorGraphics(QWidget* parent = nullptr);

    void setModel(CLutModel* model);
    CLutModel* model() const { return m_model; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void setCurrentRow(int row) { m_currentRow = row; }
    int currentRow() const { return m_currentRow; }
    void setCurrentColumn(int column) { m_currentColumn = column; }
    int currentColumn() const { return m_currentColumn; }

    // The cell index (column in the row view, row in the column view) of the
    // editable point drawn at pos, or -1.
    int hitTest(const QPoint& pos) const;

signals:
    void elementClicked(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect plotArea() const;
    bool drawsCell(int index) const;
    bool isEditablePoint(int index) const;
    // Centre of point i in widget coordinates; false when nothing is drawn.
    bool pointCentre(int index, QPointF* centre) const;

    int m_margin = 10;
    int m_pointWidth = 4;
    QPointer<CLutModel> m_model;
    QRect m_frame{QPoint(0, 0), QPoint(275, 275)};
    int m_currentRow = 0;
    int m_currentColumn = 0;
    int m_mode = RowView;
    QColor m_editableColor = Qt::darkRed;
    QColor m_otherColor = Qt::darkGray;
};
