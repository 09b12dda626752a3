#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A small hex editor over a byte array: an address column, sixteen bytes per
// line in hex and as ASCII, overwrite editing only (the size never changes),
// and bytes that differ from the data last set shown highlighted.
class CHexEdit : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kBytesPerLine = 16;

    explicit CHexEdit(QWidget* parent = nullptr);

    // Replaces the content; it becomes the unmodified reference.
    void setData(const QByteArray& data);
    QByteArray data() const { return m_data; }
    // True once an edit changed a byte since the last setData.
    bool isModified() const { return m_modified; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setHighlighting(bool highlighting);
    bool highlighting() const { return m_highlighting; }
    bool isByteChanged(int index) const;

    // The cursor, counted in nibbles: byte index * 2, plus 1 on its low nibble.
    int cursorPosition() const { return m_cursor; }
    void setCursorPosition(int nibble);
    // Typing goes to the ASCII column instead of the hex column.
    bool isAsciiArea() const { return m_asciiArea; }

signals:
    void dataChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab switches between the hex and the ASCII column.
    bool focusNextPrevChild(bool) override { return false; }

private:
    int lineCount() const;
    int visibleLines() const;
    int hexColumnX(int column) const;
    int asciiColumnX(int column) const;
    void adjustScrollBar();
    void ensureCursorVisible();
    void overwrite(int byteIndex, char value);
    bool typeText(const QString& text);

    QByteArray m_data;
    QByteArray m_original;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_highlighting = true;
    bool m_asciiArea = false;
    int m_cursor = 0;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
};
