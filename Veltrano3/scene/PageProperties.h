/*
 * Holds the values of one page; the setters emit no signal, so whoever fills a page must tell its
 * viewers.
 */
#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QRectF>
#include <QString>

// One page as drawn: which head, where and how large.
class CPageProperties : public QObject
{
    Q_OBJECT

public:
    explicit CPageProperties(QObject* parent = nullptr);

    int headIndex() const { return m_headIndex; }
    void setHeadIndex(int index) { m_headIndex = index; }
    QMatrix4x4 pageMatrix() const { return m_pageMatrix; }
    void setPageMatrix(const QMatrix4x4& matrix);
    QRectF pageRect() const { return m_pageRect; }
    void setPageRect(const QRectF& rect);
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    // Position in the page data's head list; buildHeadOutlines skips the page when no head stands
    // there.
    int m_headIndex = 0;
    QMatrix4x4 m_pageMatrix;
    QRectF m_pageRect;
    QString m_name;
};
