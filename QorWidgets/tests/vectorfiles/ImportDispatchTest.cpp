#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray kSvgCircle = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" "
                              "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"40\"/></svg>\n";

QString writeFile(const TestSupport::TemporaryFolder& folder, const char* name, const QByteArray& text)
{
    const QString path = QString::fromStdString(folder.file(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

} // namespace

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
        {"a.SVG", kSvgCircle, "SVG", true},
        {"b.svg", kSvgCircle, "SVG", true},
        {"c.Svg", kSvgCircle, "SVG", true},
        // Text that is no drawing proves which reader saw it.
        {"d.svg", "no drawing\n", "SVG", false},
        {"a.csv", "M;0;0;0\nL;10;0;0\n", "CSV", true},
        {"Drawing.DXF", "no drawing\n", "DXF", false},
        {"a.plt", "SP1;PU0,0;PD40,0;", "HPGL", true},
        {"a.hpgl", "SP1;PU0,0;PD40,0;", "HPGL", true},
        {"a.igs", "no drawing\n", "IGES", false},
        {"a.IGES", "no drawing\n", "IGES", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = writeFile(folder, c.file, c.text);
        QByteArray data;
        QStringList messages{"old"};
        QString format;
        EXPECT_EQ(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format), c.ok);
        EXPECT_EQ(format, QString::fromLatin1(c.format));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), QStringLiteral("   %1:").arg(QLatin1String(c.file)));
        EXPECT_EQ(data.isEmpty(), !c.ok);
        if (format == QLatin1String("CSV")) {
            EXPECT_EQ(messages.size(), 1);
        }
    }

    // Neither a plain text nor a raw-lines file is a drawing of this dispatch.
    for (const char* name : {"a.txt", "a.pyl"}) {
        SCOPED_TRACE(name);
        const QString path = writeFile(folder, name, "\x74\x26");
        QByteArray data;
        QStringList messages{"old"};
        QString format("none");
        EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format));
        EXPECT_TRUE(data.isEmpty());
        EXPECT_EQ(messages, QStringList{"old"});
        EXPECT_EQ(format, QStringLiteral("none"));
    }
}

TEST(ImportDispatchTest, SvgReaderGetsTheFlatness)
{
    TestSupport::TemporaryFolder folder;
    const QString path = writeFile(folder, "circle.svg", kSvgCircle);
    auto wordCount = [&](double flatness) {
        QByteArray data;
        QStringList messages;
        QString format;
        EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, flatness, data, messages, format));
        return data.size();
    };
    EXPECT_GT(wordCount(0.001), 4 * wordCount(0.5));
}
