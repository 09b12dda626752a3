/*
 * Decides whether a Qt resource file can be read without leaving its bytes, and returns the
 * problem as text, with an empty string meaning none was found. The checker tests the header
 * first, then walks the tree from node 0 and tests each reachable entry's name and data, unpacking
 * compressed blocks to learn their real size. Later steps read offsets that earlier ones have
 * bounded, so the order matters. The overloads with a root also demand that the whole tree hangs
 * under that one folder.
 */
#include "TLV_CAL/resources/ResourceFileCheck.h"

#include <QFile>
#include <QtEndian>

#include <vector>

#include <zlib.h>
#include <zstd.h>

namespace TLV_CAL {

namespace {

// The layout Qt's resource loader reads (qresource.cpp): a header of magic,
// version and three offsets (a fourth word of flags from version 3 on), a
// tree of fixed-size nodes, a table of names and a table of data blocks.
constexpr qint64 HeaderBytes = 20;
// Flags of a tree node. The header's flag word from version 3 on may hold only the two compression
// bits.
constexpr quint16 CompressedZlib = 0x01;
constexpr quint16 Directory = 0x02;
constexpr quint16 CompressedZstd = 0x04;

// Reads straight from the caller's bytes without copying or owning them, so the array has to
// outlive the checker. An object is meant for one run, because m_unpacked keeps adding up.
class CChecker
{
public:
    explicit CChecker(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(data.size())
    {
    }

    QString run()
    {
        // Comes before any read: the words at 0 to 16 fill exactly these 20 bytes.
        if (m_size < HeaderBytes)
            return QStringLiteral("the file is shorter than a resource file's header");
        if (m_size > CResourceFileCheck::MaxFileBytes)
            return QStringLiteral("the file is larger than %1 bytes").arg(CResourceFileCheck::MaxFileBytes);
        if (QByteArray(reinterpret_cast<const char*>(m_bytes), 4) != "qres")
            return QStringLiteral("the file does not begin with \"qres\"");
        const quint32 version = word(4);
        if (version < 1 || version > 3)
            return QStringLiteral("unknown format version %1").arg(version);
        // The 32-bit offsets are kept as 64-bit values, so the sums formed from them later cannot
        // wrap around.
        m_tree = word(8);
        m_data = word(12);
        m_names = word(16);
        if (version >= 3) {
            if (m_size < HeaderBytes + 4)
                return QStringLiteral("the file is shorter than a resource file's header");
            if (word(20) & ~quint32(CompressedZlib | CompressedZstd))
                return QStringLiteral("unknown format flags");
        }
        for (const qint64 offset : {m_tree, m_data, m_names})
            if (offset >= m_size)
                return QStringLiteral("an offset in the header lies beyond the end of the file");
        // The 14 bytes are a name offset (4), flags (2) and two words at 6 and 10. Version 2
        // appends 8 bytes that are not read here.
        m_nodeBytes = version >= 2 ? 22 : 14;
        // Rounded down, so each counted node lies whole inside the file: 1000 bytes with the tree
        // at 900 and 22-byte nodes leave room for 4. It is an upper limit, as names or data may
        // follow the tree.
        m_nodeCount = (m_size - m_tree) / m_nodeBytes;
        if (m_nodeCount < 1)
            return QStringLiteral("the tree lies beyond the end of the file");
        return walk();
    }

private:
    // Neither this nor half() checks bounds; callers must have shown that the bytes lie in the
    // file.
    quint32 word(qint64 at) const { return qFromBigEndian<quint32>(m_bytes + at); }
    quint16 half(qint64 at) const { return qFromBigEndian<quint16>(m_bytes + at); }
    qint64 nodeAt(qint64 node) const { return m_tree + node * m_nodeBytes; }

    QString checkName(qint64 node) const
    {
        const qint64 at = m_names + word(nodeAt(node));
        // A name is a 16-bit length, 4 bytes skipped here, then 2 bytes per character: length 5
        // takes 6 + 10 = 16 bytes. The first test must stay first, since the second one already
        // reads the length.
        if (at + 6 > m_size || at + 6 + 2 * qint64(half(at)) > m_size)
            return QStringLiteral("the name of entry %1 lies beyond the end of the file").arg(node);
        if (half(at) == 0)
            return QStringLiteral("entry %1 has an empty name").arg(node);
        return QString();
    }

    // The name of an entry whose name was checked.
    QString nameOf(qint64 node) const
    {
        const qint64 at = m_names + word(nodeAt(node));
        QString name(int(half(at)), Qt::Uninitialized);
        for (int i = 0; i < name.size(); ++i)
            name[i] = QChar(half(at + 6 + 2 * qint64(i)));
        return name;
    }

public:
    // Every entry lies in the one folder `root` at the top of the tree.
    QString checkRoot(const QString& root) const
    {
        const QString outside = QStringLiteral("the entries lie outside the controller's own folder \"/%1\"").arg(root);
        // A tree entry's name is a single path part, so such a build could not match one folder at
        // the top.
        if (root.isEmpty() || root.contains(QLatin1Char('/')) || root == QLatin1String(".")
            || root == QLatin1String(".."))
            return QStringLiteral("the firmware build \"%1\" names no folder").arg(root);
        const qint64 count = word(nodeAt(0) + 6);
        const qint64 first = word(nodeAt(0) + 10);
        // Valid only after run() found no problem. With a count of 1, walk() has shown that the
        // entry is in range and its name readable; the count is tested first so that nothing is
        // read for an empty root.
        if (count != 1 || !(half(nodeAt(first) + 4) & Directory) || nameOf(first) != root)
            return outside;
        return QString();
    }

private:

    QString walk()
    {
        std::vector<bool> seen(size_t(m_nodeCount), false);
        // An explicit stack instead of recursion, so deeply nested folders do not use up the call
        // stack. Each node is pushed at most once, which bounds the loop by m_nodeCount.
        std::vector<qint64> pending{0};
        seen[0] = true;
        if (!(half(nodeAt(0) + 4) & Directory))
            return QStringLiteral("the tree's root is no folder");
        while (!pending.empty()) {
            const qint64 node = pending.back();
            pending.pop_back();
            // The root's name is neither checked nor read.
            if (node != 0) {
                const QString name = checkName(node);
                if (!name.isEmpty())
                    return name;
            }
            const quint16 flags = half(nodeAt(node) + 4);
            if (flags & Directory) {
                const qint64 count = word(nodeAt(node) + 6);
                const qint64 first = word(nodeAt(node) + 10);
                // With 4 nodes, first 2 and count 3 reach 5 and are refused. Child 0 would be the
                // root itself. This test also keeps the index into seen within range.
                if (first + count > m_nodeCount || (count > 0 && first < 1))
                    return QStringLiteral("folder entry %1 names entries beyond the end of the tree").arg(node);
                for (qint64 child = first; child < first + count; ++child) {
                    // Each entry belongs to one folder: a loop would walk without end.
                    if (seen[size_t(child)])
                        return QStringLiteral("entry %1 appears twice in the tree").arg(child);
                    seen[size_t(child)] = true;
                    pending.push_back(child);
                }
                continue;
            }
            const QString data = checkData(node, flags);
            if (!data.isEmpty())
                return data;
        }
        return QString();
    }

    QString checkData(qint64 node, quint16 flags)
    {
        const qint64 at = m_data + word(nodeAt(node) + 10);
        // The 4 length bytes must lie in the file before they are read; only then can the block's
        // end be tested.
        if (at + 4 > m_size)
            return QStringLiteral("the data of entry %1 lies beyond the end of the file").arg(node);
        const qint64 length = word(at);
        if (at + 4 + length > m_size)
            return QStringLiteral("the data of entry %1 lies beyond the end of the file").arg(node);
        const uchar* block = m_bytes + at + 4;
        // An uncompressed entry counts with its stored length. If both compression bits are set,
        // zstd is taken.
        qint64 unpacked = length;
        if (flags & CompressedZstd) {
            unpacked = unpackZstd(block, length);
        } else if (flags & CompressedZlib) {
            unpacked = unpackZlib(block, length);
        }
        if (unpacked < 0)
            return QStringLiteral("the compressed data of entry %1 is damaged or unpacks to more than %2 bytes")
                .arg(node)
                .arg(CResourceFileCheck::MaxEntryBytes);
        // Summed over all entries, so many blocks that each keep to the entry limit can still
        // exceed the total.
        m_unpacked += unpacked;
        if (m_unpacked > CResourceFileCheck::MaxUnpackedBytes)
            return QStringLiteral("the entries unpack to more than %1 bytes").arg(CResourceFileCheck::MaxUnpackedBytes);
        return QString();
    }

    // Qt makes a buffer of the size the frame states and unpacks into it.
    static qint64 unpackZstd(const uchar* block, qint64 length)
    {
        const unsigned long long stated = ZSTD_getFrameContentSize(block, size_t(length));
        if (stated == ZSTD_CONTENTSIZE_UNKNOWN || stated == ZSTD_CONTENTSIZE_ERROR
            || stated > quint64(CResourceFileCheck::MaxEntryBytes))
            return -1;
        // The conversion to int comes after the limit test. Frames that state no size were turned
        // away above, and the result must fill the stated size exactly.
        QByteArray out(int(stated), Qt::Uninitialized);
        const size_t got = ZSTD_decompress(out.data(), size_t(out.size()), block, size_t(length));
        return ZSTD_isError(got) || got != stated ? -1 : qint64(got);
    }

    // A four-byte stated size, then a zlib stream (qCompress's format); Qt
    // grows its buffer until the stream ends, so the stream itself is bounded.
    static qint64 unpackZlib(const uchar* block, qint64 length)
    {
        // The length test comes first because the stated size takes 4 bytes. That size is only
        // held to the limit, not compared with what the stream yields.
        if (length < 4 || qFromBigEndian<quint32>(block) > quint32(CResourceFileCheck::MaxEntryBytes))
            return -1;
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return -1;
        stream.next_in = const_cast<Bytef*>(block + 4);
        stream.avail_in = uInt(length - 4);
        // One 64 KiB buffer is overwritten each round: the output is counted, not kept, so memory
        // use does not grow with the stream.
        std::vector<Bytef> chunk(64 * 1024);
        qint64 total = 0;
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            result = inflate(&stream, Z_NO_FLUSH);
            total += qint64(chunk.size() - stream.avail_out);
            // Tested after each chunk, so the count passes the limit by at most one chunk. A
            // stream cut short ends in Z_BUF_ERROR with no input left and yields -1, since only
            // Z_STREAM_END is accepted.
            if (total > CResourceFileCheck::MaxEntryBytes || (result == Z_BUF_ERROR && stream.avail_in == 0))
                break;
        }
        inflateEnd(&stream);
        return result == Z_STREAM_END && total <= CResourceFileCheck::MaxEntryBytes ? total : -1;
    }

    const uchar* m_bytes;
    const qint64 m_size;
    qint64 m_tree = 0;
    qint64 m_data = 0;
    qint64 m_names = 0;
    qint64 m_nodeBytes = 0;
    qint64 m_nodeCount = 0;
    qint64 m_unpacked = 0;
};

} // namespace

QString CResourceFileCheck::problemOf(const QByteArray& data)
{
    return CChecker(data).run();
}

QString CResourceFileCheck::problemOf(const QByteArray& data, const QString& root)
{
    CChecker checker(data);
    const QString problem = checker.run();
    // The root is looked at only when the walk succeeded, as checkRoot relies on its tests.
    return problem.isEmpty() ? checker.checkRoot(root) : problem;
}

QString CResourceFileCheck::problemOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Tested before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxFileBytes)
        return QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
    return problemOf(file.readAll());
}

QString CResourceFileCheck::problemOfFile(const QString& path, const QString& root)
{
    QFile file(path);
    // A file that cannot be opened counts as a problem too, with Qt's error text as the reason.
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.size() > MaxFileBytes)
        return QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
    return problemOf(file.readAll(), root);
}

} // namespace TLV_CAL
