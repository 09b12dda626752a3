/*
 * Checks the conversion of file sizes to and from text, and the short texts used for vectors and
 * objects. Units are powers of 1024, and the locale decides the decimal sign. Parsing returns 0
 * both for blank text and for errors, so a recorder tells the two apart by the report that only an
 * error sends.
 */
#include "TLV_Common/util/StringUtil.h"

#include "messages/MessageTestSupport.h"

#include <gtest/gtest.h>

using MessageTestSupport::ReportRecorder;
using TLV_Common::CStringUtil;

namespace {

TEST(StringUtilTest, FileSizesAsText)
{
    struct Case
    {
        quint64 size;
        int precision;
        bool space;
        const char* text;
    };
    // The space appears only in front of a unit, and the precision applies even to plain bytes. T
    // is the largest unit, so 2^50 stays at 1024 T.
    const Case cases[] = {
        {512, 1, true, "512.0"},
        {1536, 2, false, "1.50K"},
        {1536, 2, true, "1.50 K"},
        {1ull << 30, 1, true, "1.0 G"},
        {1ull << 50, 1, true, "1024.0 T"},
        {0, 0, true, "0"},
        {1023, 0, false, "1023"},
        {1024, 1, false, "1.0K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), CStringUtil::fileSizeToString(c.size, c.precision, c.space, QLocale::c()))
            << c.size;
    EXPECT_EQ("1,50 K", CStringUtil::fileSizeToString(1536, 2, true, QLocale(QLocale::German, QLocale::Germany)));
}

TEST(StringUtilTest, FileSizesFromText)
{
    MessageTestSupport::discardPendingReports();
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        const char* text;
        QLocale locale;
        quint64 size;
        const char* failedOperation; // null: no report
    };
    // With a unit letter at the end, the number before it may have a fraction: 0.1K is 102.4 and
    // gives 102. Without one the whole text must be an unsigned integer, which rejects "1.5" and
    // also "10 KB". The last row, 2e7 x 2^40 = 2.2e19, exceeds the 64-bit range of about 1.8e19.
    const Case cases[] = {
        {"10K", QLocale::c(), 10240, nullptr},
        {" 10 k ", QLocale::c(), 10240, nullptr},
        {"10240", QLocale::c(), 10240, nullptr},
        {"1.5M", QLocale::c(), 1572864, nullptr},
        {"0.1K", QLocale::c(), 102, nullptr},
        {"2g", QLocale::c(), 2ull << 30, nullptr},
        {"1T", QLocale::c(), 1ull << 40, nullptr},
        {"1,5K", german, 1536, nullptr},
        {"", QLocale::c(), 0, nullptr},
        {"   ", QLocale::c(), 0, nullptr},
        {"1.5", QLocale::c(), 0, "QLocale::toULongLong()"},
        {"10 KB", QLocale::c(), 0, "QLocale::toULongLong()"},
        {"-1", QLocale::c(), 0, "QLocale::toULongLong()"},
        {"xK", QLocale::c(), 0, "QLocale::toDouble()"},
        {"-1K", QLocale::c(), 0, "QLocale::toDouble()"},
        {"20000000T", QLocale::c(), 0, "QLocale::toDouble()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new recorder for each row keeps the count below to that row's reports.
        ReportRecorder reports;
        EXPECT_EQ(c.size, CStringUtil::fileSizeFromString(QString::fromLatin1(c.text), c.locale));
        if (!c.failedOperation) {
            EXPECT_TRUE(reports.reports.empty());
            continue;
        }
        ASSERT_EQ(1u, reports.reports.size());
        const auto& report = reports.reports[0];
        EXPECT_EQ(TLV_Common::WCL_OperationFailed, report.symbolicName);
        EXPECT_EQ(nullptr, report.sender);
        EXPECT_EQ("", report.caller);
        EXPECT_EQ(QString::fromLatin1(c.failedOperation), report.parameters.value("OPERATION").toString());
        EXPECT_TRUE(report.parameters.contains("CAUSE"));
        EXPECT_TRUE(report.parameters.contains("REMEDY"));
    }
}

TEST(StringUtilTest, VectorsAndDebugNames)
{
    EXPECT_EQ("QVector3D(1, 2.5, -3)", CStringUtil::toString(QVector3D(1, 2.5f, -3)));
    // Components are written in general format, so a million turns into exponent form.
    EXPECT_EQ("QVector4D(0, -0.25, 1e+06, 4)", CStringUtil::toString(QVector4D(0, -0.25f, 1e6f, 4)));
    QObject object;
    // The class name stands in until the object has a name of its own.
    EXPECT_EQ("QObject", CStringUtil::debugName(&object));
    object.setObjectName("named");
    EXPECT_EQ("named", CStringUtil::debugName(&object));
    EXPECT_EQ("", CStringUtil::debugName(nullptr));
}

} // namespace
