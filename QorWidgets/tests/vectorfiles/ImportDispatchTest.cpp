#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFile>

#include <gtest/gtest.h>

TEST(ImportDispatchTest, ExtensionChoosesTheReader)
{
    TestSupport::TemporaryFolder folder;
    const struct
    {
        const char* file;
        QByteArray text;
        const char* format;
        bool ok;
    } cases[] = {
        // Text that is no DXF proves the DXF reader saw it.
        {"Drawing.DXF", "no drawing\n", "DXF", false},
        {"a.plt", "SP1;PU0,0;PD40,0;", "HPGL", true},
        {"a.hpgl", "SP1;PU0,0;PD40,0;", "HPGL", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QString::fromStdString(folder.file(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        QByteArray data;
        QStringList messages{"old"};
        QString format;
        EXPECT_EQ(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format), c.ok);
        EXPECT_EQ(format, QString::fromLatin1(c.format));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), QStringLiteral("   %1:").arg(QLatin1String(c.file)));
        EXPECT_EQ(data.isEmpty(), !c.ok);
    }

    QByteArray data("keep");
    QStringList messages{"old"};
    QString format("none");
    EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(
        QString::fromStdString(folder.file("a.txt")), 0.01, data, messages, format));
    EXPECT_EQ(data, QByteArray("keep"));
    EXPECT_EQ(messages, QStringList{"old"});
    EXPECT_EQ(format, QStringLiteral("none"));
}
