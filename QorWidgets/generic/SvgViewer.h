#pragma once

#include "QorWidgets/generic/GenericSvgViewer.h"

// The SVG view with a file name or URL, or the SVG text itself, as designer
// properties; at most one of the two is set.
class QORWIDGETS_EXPORT CSvgViewer : public CGenericSvgViewer
{
    Q_OBJECT
    Q_PROPERTY(QString svgFileName READ getSvgFileName WRITE setSvgFileName RESET resetSvgFileName)
    Q_PROPERTY(QString svgContents READ getSvgContents WRITE setContents RESET resetSvgContents)

public:
    explicit CSvgViewer(QWidget* parent = nullptr);
    ~CSvgViewer() override;

    QString getSvgFileName() const { return m_svgFileName; }
    // A local-file URL, "qrc:" for a resource, or a name loaded as it is.
    void setSvgFileName(const QString& name);
    void resetSvgFileName() { setSvgFileName(QString()); }
    QString getSvgContents() const { return m_svgContents; }
    void setContents(const QString& text);
    void resetSvgContents() { setContents(QString()); }

private:
    QString m_svgFileName;
    QString m_svgContents;
};
