/*
 * Builds a flat vector of nodes that refer to each other by index, through firstChild and
 * nextSibling, with the root at index 0. The nodes come either from an XML stream, read token by
 * token under a size budget, or from a QDomDocument that is walked recursively. Both ways link
 * nodes through append and use the same node names, so code that walks the tree need not know its
 * source. Parents are stored before their children, and siblings keep document order.
 */
#include "QorWidgets/vectorfiles/svg/SvgElementTree.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Element and attribute names an SVG drawing repeats: shared, not copied.
QString shared(const QStringRef& name)
{
    // The comparison is exact, so a prefixed name such as svg:path gets a string of its own.
    // Returning a listed QString only raises its reference count.
    static const QString common[] = {
        QStringLiteral("g"),       QStringLiteral("a"),         QStringLiteral("path"),  QStringLiteral("line"),
        QStringLiteral("polyline"), QStringLiteral("polygon"),  QStringLiteral("rect"),  QStringLiteral("circle"),
        QStringLiteral("ellipse"), QStringLiteral("text"),      QStringLiteral("d"),     QStringLiteral("points"),
        QStringLiteral("x"),       QStringLiteral("y"),         QStringLiteral("x1"),    QStringLiteral("y1"),
        QStringLiteral("x2"),      QStringLiteral("y2"),        QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("rx"),      QStringLiteral("ry"),        QStringLiteral("cx"),    QStringLiteral("cy"),
        QStringLiteral("r"),       QStringLiteral("transform"), QStringLiteral("fill"),  QStringLiteral("stroke"),
        QStringLiteral("stroke-width"), QStringLiteral("style"), QStringLiteral("id"),
    };
    for (const QString& known : common)
        if (name == known)
            return known;
    return name.toString();
}

} // namespace

// Returns an index, not a reference, because a later append may move the vector's storage.
// lastChild is the caller's running state for that parent, which saves a search for the end of the
// sibling chain: with parent 0 and lastChild -1, node 1 becomes firstChild of 0, and a following
// node 2 becomes nextSibling of 1. A negative parent makes a root and leaves lastChild alone.
int CSvgElementTree::append(int parent, int& lastChild, QString name)
{
    const int index = m_nodes.size();
    m_nodes.append(SNode());
    m_nodes.back().name = std::move(name);
    if (parent >= 0) {
        if (lastChild >= 0)
            m_nodes[lastChild].nextSibling = index;
        else
            m_nodes[parent].firstChild = index;
        lastChild = index;
    }
    return index;
}

// After a reader error or a second root, false is returned with the nodes read so far still in
// place; only an exceeded budget empties the tree.
bool CSvgElementTree::read(QIODevice* device)
{
    m_nodes.clear();
    m_error.clear();
    m_refusedEntityValue = false;
    QXmlStreamReader reader(device);
    // Names keep their prefix, and a prefix without a declaration does not end the read.
    reader.setNamespaceProcessing(false);
    // The reader's own limit (4096 characters per entity) refuses ordinary
    // drawings whose entities hold a few shapes; the whole tree is bounded
    // instead, by what it costs to keep.
    const qint64 budget = std::max<qint64>(0, device->size()) + m_expansionAllowance;
    // The smaller value is taken in 64 bits first, so that the narrowing to int cannot wrap for a
    // huge device.
    const int entityLimit = int(std::min<qint64>(budget, entityExpansionLimit));
    reader.setEntityExpansionLimit(entityLimit);
    // Counted so that no file without entities ever exceeds its own size:
    // an element's markup is at least its name and two more characters.
    qint64 kept = 0;
    const auto keep = [&](qint64 characters) {
        kept += characters;
        if (kept <= budget)
            return true;
        m_error = QStringLiteral("The content expands to more than %1 characters.").arg(budget);
        return false;
    };
    const auto keepToken = [&](QXmlStreamReader::TokenType token) {
        switch (token) {
        case QXmlStreamReader::StartElement: {
            // Values count with their entities expanded. An element g with id="a" costs 3 + 5 = 8
            // characters, while its tag takes 10 in the file.
            qint64 characters = reader.qualifiedName().size() + 2;
            for (const QXmlStreamAttribute& a : reader.attributes())
                characters += a.qualifiedName().size() + a.value().size() + 2;
            return keep(characters);
        }
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::DTD: return keep(reader.text().size());
        case QXmlStreamReader::Comment: return keep(reader.text().size() + 2);
        case QXmlStreamReader::ProcessingInstruction:
            return keep(reader.processingInstructionTarget().size() + reader.processingInstructionData().size() + 2);
        case QXmlStreamReader::EntityReference: return keep(reader.name().size() + 2);
        default: return true;
        }
    };
    // Per open element: its index and its last child so far.
    QVector<std::pair<int, int>> open;
    bool textOpen = false; // the last child is a text node that more text joins
    QString text;
    // Joins successive text tokens into one node and drops text that is only white space. The node
    // records that there is text, not the text itself. It is attached to the innermost open
    // element, so this has to run before another child is appended or the element is closed.
    const auto closeText = [&]() {
        if (textOpen && !text.trimmed().isEmpty()) {
            std::pair<int, int>& parent = open.back();
            append(parent.first, parent.second, QStringLiteral("#text"));
        }
        textOpen = false;
        text.clear();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Checked before the token is stored, so no node is added for the token that breaks the
        // budget.
        if (!keepToken(token)) {
            m_nodes.clear();
            return false;
        }
        if (open.isEmpty()) {
            if (token == QXmlStreamReader::StartElement) {
                // The stack is empty both before the root and after its end; existing nodes tell
                // the two apart. Other tokens outside the root, such as comments, add no node.
                if (!m_nodes.isEmpty())
                    return false; // a second root
                int none = -1;
                append(-1, none, shared(reader.qualifiedName()));
                for (const QXmlStreamAttribute& a : reader.attributes())
                    m_nodes.back().attributes.append({shared(a.qualifiedName()), a.value().toString()});
                open.append({0, -1});
            }
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            closeText();
            // The reference points into the open stack, and append updates the last child through
            // it. It must not be used after the open.append below, which may move the stack.
            std::pair<int, int>& parent = open.back();
            const int index = append(parent.first, parent.second, shared(reader.qualifiedName()));
            const QXmlStreamAttributes attributes = reader.attributes();
            QVector<std::pair<QString, QString>>& own = m_nodes[index].attributes;
            own.reserve(attributes.size());
            for (const QXmlStreamAttribute& a : attributes)
                own.append({shared(a.qualifiedName()), a.value().toString()});
            open.append({index, -1});
            break;
        }
        case QXmlStreamReader::EndElement:
            // Text goes first: after removeLast it would be attached to the parent of the element
            // it belongs to.
            closeText();
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                closeText();
                std::pair<int, int>& parent = open.back();
                // This name, like #text and #comment, is the one QDomNode::nodeName() gives for
                // such a node.
                append(parent.first, parent.second, QStringLiteral("#cdata-section"));
            } else {
                textOpen = true;
                text += reader.text();
            }
            break;
        case QXmlStreamReader::Comment: {
            closeText();
            std::pair<int, int>& parent = open.back();
            append(parent.first, parent.second, QStringLiteral("#comment"));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            closeText();
            std::pair<int, int>& parent = open.back();
            append(parent.first, parent.second, reader.processingInstructionTarget().toString());
            break;
        }
        case QXmlStreamReader::EntityReference: {
            closeText();
            std::pair<int, int>& parent = open.back();
            append(parent.first, parent.second, reader.name().toString());
            break;
        }
        default: break;
        }
    }
    // The reader's own text, translated as the reader translates it.
    const QString entityTooLong = QCoreApplication::translate(
        "QXmlStream", "Entity expands to more characters than the entity expansion limit.");
    if (reader.hasError() && m_error.isEmpty() && reader.errorString() == entityTooLong)
        m_error = QStringLiteral("An entity expands to more than %1 characters.").arg(entityLimit);
    // Kept as a flag with m_error left empty, which sets this failure apart from other syntax
    // errors.
    if (reader.hasError() && m_error.isEmpty()
        && reader.errorString() == QCoreApplication::translate("QXmlStream", "Invalid entity value."))
        m_refusedEntityValue = true;
    return !reader.hasError() && !m_nodes.isEmpty();
}

void CSvgElementTree::read(const QDomDocument& document)
{
    m_nodes.clear();
    const QDomElement root = document.documentElement();
    if (root.isNull())
        return;
    int none = -1;
    append(-1, none, root.nodeName());
    readDom(root, 0);
}

// Fills in the node at index parent, then appends and descends into its children one by one. The
// node is looked up by index for each attribute, and no reference is held across the recursion,
// since append may move m_nodes. The recursion goes as deep as the document is nested.
void CSvgElementTree::readDom(const QDomNode& domNode, int parent)
{
    const QDomNamedNodeMap attributes = domNode.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        m_nodes[parent].attributes.append({attribute.nodeName(), attribute.nodeValue()});
    }
    int lastChild = -1;
    for (QDomNode child = domNode.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const int index = append(parent, lastChild, child.nodeName());
        readDom(child, index);
    }
}

// Gives a null string when the name is missing; hasAttribute is the clear way to tell that from an
// attribute with an empty value. Names are compared exactly, and the first match counts.
QString CSvgElementTree::attribute(const SNode& node, const QString& name)
{
    for (const auto& attribute : node.attributes)
        if (attribute.first == name)
            return attribute.second;
    return QString();
}

bool CSvgElementTree::hasAttribute(const SNode& node, const QString& name)
{
    for (const auto& attribute : node.attributes)
        if (attribute.first == name)
            return true;
    return false;
}
