#pragma once

#include <QDomNode>
#include <QString>
#include <QVector>

#include <utility>

class QIODevice;

// The nodes below an SVG file's root element, as the importer walks them:
// elements with their attributes, and the other nodes by the names a DOM
// gives them ("#comment", "#text", "#cdata-section", a processing
// instruction's target, an entity's name). Whitespace-only text is left out.
// Read in one pass of a streaming reader, it costs a fraction of a DOM.
class CSvgElementTree
{
public:
    struct SNode
    {
        QString name;
        QVector<std::pair<QString, QString>> attributes; // qualified name, value
        int firstChild = -1;
        int nextSibling = -1;
    };

    // False when the content is not well-formed XML or has no root element,
    // or when its entities expand past the allowance (see error()).
    bool read(QIODevice* device);
    // Why the last read failed; empty for content that is not well-formed.
    QString error() const { return m_error; }
    // True when the stream reader refused an entity's markup as it refuses
    // any prefixed name in it (it reads an entity without the namespaces
    // declared around it); QDomDocument reads such files.
    bool refusedPrefixedEntityMarkup() const { return m_refusedEntityValue; }
    // Characters that entity expansion may add to the tree beyond the size
    // of the file: internal entities holding markup are read, but one small
    // entity repeated must not fill the memory.
    void setExpansionAllowance(qint64 characters) { m_expansionAllowance = characters; }
    static constexpr qint64 defaultExpansionAllowance = qint64(4) << 20;
    // The most characters one entity may expand to: the XML reader expands
    // nested entities slowly, about a tenth of a second per million.
    static constexpr int entityExpansionLimit = 1 << 20;
    // The same tree from a document already in memory.
    void read(const QDomDocument& document);

    // The root element is node 0.
    const SNode& node(int index) const { return m_nodes[index]; }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    // The attribute's value; empty when it is absent.
    static QString attribute(const SNode& node, const QString& name);
    static bool hasAttribute(const SNode& node, const QString& name);

private:
    int append(int parent, int& lastChild, QString name);
    void readDom(const QDomNode& domNode, int parent);

    QVector<SNode> m_nodes;
    QString m_error;
    bool m_refusedEntityValue = false;
    qint64 m_expansionAllowance = defaultExpansionAllowance;
};
