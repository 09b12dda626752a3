#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

// One polarisation sample record as a controller keeps it in a BIN node: a
// 272-byte header (byte-order mark, an integer, a 256-byte name, a float and
// the sample count) followed by big-endian float samples. A record that is
// refused leaves the initial values.
class QORWIDGETS_EXPORT CPolaarData : public QObject
{
    Q_OBJECT

public:
    explicit CPolaarData(const QByteArray& record);
    ~CPolaarData() override;

    static constexpr int headerSize = 272;

    int32_t headerInteger() const { return m_headerInteger; }
    uint32_t sampleCount() const { return m_sampleCount; }
    float headerFloat() const { return m_headerFloat; }
    QString name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    // Hands the samples over, leaving this record without any.
    std::vector<float> takeSamples() { return std::move(m_samples); }

private:
    void parse(const QByteArray& record);

    int32_t m_headerInteger = 0;
    uint32_t m_sampleCount = 0;
    float m_headerFloat = 0.0f;
    QString m_name = QStringLiteral("uninitialized");
    std::vector<float> m_samples;
};
