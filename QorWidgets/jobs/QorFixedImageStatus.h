#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QLabel;
class QVBoxLayout;

// An icon over a lamp, both fixed images; the lamp is green or grey by the
// PLC state word, as the subclass decides.
class QORWIDGETS_EXPORT QorFixedImageStatus : public QorPlcConsumerBase
{
    Q_OBJECT

public:
    void set_qor_tooltip(QString tooltip) override;
    QLabel* get_icon_label() const { return m_icon; }
    QLabel* get_lamp_label() const { return m_lamp; }

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_internalPlcStateChanged() override;
    virtual void log_text(QString text);

protected:
    QorFixedImageStatus(QWidget* parent, const char* title, const char* iconName, const char* lampName,
                        const QString& icon);
    virtual bool isLampGreen() const = 0;
    void set_enabled(bool enabled);
    bool isIconVisible() const;
    void setIconVisible(bool visible);

private:
    QVBoxLayout* m_layout;
    QLabel* m_icon;
    QLabel* m_lamp;
};
