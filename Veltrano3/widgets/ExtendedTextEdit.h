#pragma once

#include <QPoint>
#include <QTextEdit>

// A text edit that reports left double clicks with their positions.
class CExtendedTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CExtendedTextEdit(QWidget* parent = nullptr);

signals:
    void doubleClicked(QObject* sender, QPoint pos, QPoint globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
