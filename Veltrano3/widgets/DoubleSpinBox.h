#pragma once

#include <QDoubleSpinBox>
#include <QString>

// A double spin box that takes what users paste or type loosely: on leaving
// the field, letters are dropped and a decimal comma counts as a point.
// Numbers always show in the C locale.
class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr);

public slots:
    virtual void onEditingFinished();
    virtual void onTextChanged(const QString& text);

private:
    // The line edit's latest text since the last commit.
    QString m_editedText;
};
