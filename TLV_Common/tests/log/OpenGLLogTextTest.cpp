/*
 * Checks the static functions that turn Qt's OpenGL debug enums into words; they take plain enum
 * values, so no OpenGL context is needed.
 */
#include "TLV_Common/log/OpenGLLog.h"

#include <gtest/gtest.h>

using TLV_Common::COpenGLLog;

TEST(OpenGLLogText, NamesSourcesSeveritiesAndTypes)
{
    EXPECT_EQ(QString("shader compiler"),
              COpenGLLog::debugMessageSourceAsString(QOpenGLDebugMessage::ShaderCompilerSource));
    EXPECT_EQ(QString("any"), COpenGLLog::debugMessageSourceAsString(QOpenGLDebugMessage::AnySource));
    EXPECT_EQ(QString("high"),
              COpenGLLog::debugMessageSeverityAsString(QOpenGLDebugMessage::HighSeverity));
    EXPECT_EQ(QString("notification"),
              COpenGLLog::debugMessageSeverityAsString(QOpenGLDebugMessage::NotificationSeverity));
    EXPECT_EQ(QString("error"), COpenGLLog::debugMessageTypeAsString(QOpenGLDebugMessage::ErrorType));
    EXPECT_EQ(QString("usage of vendor-specific behavior, that might pose portability concerns"),
              COpenGLLog::debugMessageTypeAsString(QOpenGLDebugMessage::PortabilityType));
    EXPECT_EQ(QString("group pop operation"),
              COpenGLLog::debugMessageTypeAsString(QOpenGLDebugMessage::GroupPopType));
}

TEST(OpenGLLogText, ValuesOutsideTheTablesAreUnknown)
{
    // Qt gives each source a bit of its own, so 3 is two sources at once and matches no single
    // name.
    EXPECT_EQ(QString("unknown"),
              COpenGLLog::debugMessageSourceAsString(QOpenGLDebugMessage::Source(3)));
    // 16 and, for the types, 512 are the bits just above the last single values Qt defines.
    EXPECT_EQ(QString("unknown"),
              COpenGLLog::debugMessageSeverityAsString(QOpenGLDebugMessage::Severity(16)));
    EXPECT_EQ(QString("unknown"), COpenGLLog::debugMessageTypeAsString(QOpenGLDebugMessage::Type(512)));
}
