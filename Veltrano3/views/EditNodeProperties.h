#pragma once

#include <QPointer>
#include <QWidget>

class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace TLV_CAL {
class CVariableNode;
}

// The small window that changes a variable's minimum, maximum and unit. The
// changes go straight to the controller, without undo command.
class CEditNodeProperties : public QWidget
{
    Q_OBJECT
public:
    explicit CEditNodeProperties(QWidget* parent = nullptr);

    void setNode(TLV_CAL::CVariableNode* node);
    TLV_CAL::CVariableNode* getNode() const;

public slots:
    void onOkPressed();

private:
    void retranslateUi();
    // False, with a toast, when the limits must not be written.
    bool writeLimits();

    QPointer<TLV_CAL::CVariableNode> m_node;
    // The limits as the controller holds them and as the spin boxes showed them.
    float m_loadedMin = 0.0f;
    float m_loadedMax = 0.0f;
    double m_shownMin = 0.0;
    double m_shownMax = 0.0;

    QHBoxLayout* m_outerLayout = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
    QLabel* m_minLabel = nullptr;
    QLabel* m_maxLabel = nullptr;
    QLabel* m_unitLabel = nullptr;
    QDoubleSpinBox* m_min = nullptr;
    QDoubleSpinBox* m_max = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
