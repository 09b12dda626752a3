#pragma once

#include <QVector4D>
#include <QVector>
#include <QWidget>

// Signal/noise ratio and distance of the measured positions; reports when the
// host shows or hides it.
class CMeasuredDataView : public QWidget
{
    Q_OBJECT
public:
    explicit CMeasuredDataView(QWidget* parent = nullptr);

    void setMaximumSampleCount(quint32 count) { m_MaximumSampleCount = count; }
    quint32 getMaximumSampleCount() const { return m_MaximumSampleCount; }
    void retranslateUi();

signals:
    void visibilityChanged(bool visible);

public slots:
    void reset();
    void process_newMeasuredData(QVector<QVector4D> newData);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    quint32 m_MaximumSampleCount = 100000;
};
