#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

// The raster line parameters of one pen, as the controller has them: its
// foreground colour, line width and width unit. A pen name that names no pen
// follows "usr.pens.default". The job-line nodes that draw with the pen
// count themselves with addRef and release.
class CUsePenPropertyContainer : public QObject
{
    Q_OBJECT

public:
    CUsePenPropertyContainer(QObject* parent, TLV_CAL::CAbstractSystemController* controller);
    ~CUsePenPropertyContainer() override;

    void setPenName(const QString& name);
    QString penName() const { return m_penName; }
    TLV_CAL::CAbstractNode* penNode() const { return m_penNode; }

    QColor foregroundColor() const { return m_foregroundColor; }
    float widthValue() const { return m_widthValue; }
    QString widthUnit() const { return m_widthUnit; }

    void addRef() { ++m_usageCount; }
    void release() { --m_usageCount; }
    int usageCount() const { return m_usageCount; }

signals:
    void foregroundColorChanged(QString penName);
    void widthValueChanged(QString penName);
    void widthUnitChanged(QString penName);

public slots:
    void foregroundColorVariableChanged(QObject* sender);
    void widthValueVariableChanged(QObject* sender);
    void widthUnitVariableChanged(QObject* sender);

private:
    void connectPenVariables();
    void disconnectPenVariables();

    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QString m_penName;
    QPointer<TLV_CAL::CAbstractNode> m_penNode;
    QColor m_foregroundColor = QColor(Qt::black);
    float m_widthValue = 0.1f;
    QString m_widthUnit = QStringLiteral("mm");
    int m_usageCount = 0;
};
