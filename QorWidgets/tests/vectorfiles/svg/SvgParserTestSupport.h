#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <ostream>

// Collects the debug lines written while it lives.
class DebugLineCapture
{
public:
    DebugLineCapture() { m_previous = qInstallMessageHandler(&DebugLineCapture::collect); }
    ~DebugLineCapture() { qInstallMessageHandler(m_previous); }
    DebugLineCapture(const DebugLineCapture&) = delete;
    DebugLineCapture& operator=(const DebugLineCapture&) = delete;

    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }
    static int errorLines() { return lines().filter(QStringLiteral("##### ERROR in")).size(); }
    static void clear() { lines().clear(); }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtDebugMsg)
            lines().append(text);
    }

    QtMessageHandler m_previous = nullptr;
};

// Test names show the attribute text of a table row, with blanks and control
// characters spelled out so that every name stays one readable line.
inline void printAttributeText(const char* text, std::ostream* out)
{
    if (*text == '\0')
        *out << "<empty>";
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char character = static_cast<unsigned char>(*c);
        if (character == ' ') {
            *out << '_';
        } else if (character > ' ' && character < 127) {
            *out << *c;
        } else {
            char code[8];
            std::snprintf(code, sizeof(code), "<%02x>", character);
            *out << code;
        }
    }
}
