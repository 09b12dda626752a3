#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QPointer>
#include <QWidget>

class QorSimpleScriptEditor;

// The line-number gutter at the left of a script editor. Its font zooms on
// its own, so it is kept in step with the editor by the editor's zoom.
class QORWIDGETS_EXPORT CLineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit CLineNumberArea(QorSimpleScriptEditor* editor);

    QSize sizeHint() const override;
    // Width for the editor's line count: at least three digits and 3 px.
    int calculateWidth() const;
    void zoomIn(int n);
    void zoomOut(int n);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QorSimpleScriptEditor> m_editor;
};
