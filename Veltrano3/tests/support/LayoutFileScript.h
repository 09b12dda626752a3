/*
 * Gives tests a second codec for the layout file, a Python script run with python3 -c whose first
 * argument picks reading or writing. A file is the active name and five blobs; the first blob
 * holds version, record count and dock records, and reading reports for the other four just
 * whether they are null. Reading yields each record as an object, while writing takes it as an
 * array of class, name, state and number, so a read result can't be passed back as a spec.
 */
#pragma once
// An independent reader and writer of the layout file for the tests.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// Reads a layout file into JSON, or writes one from JSON: big-endian int32,
// QString as byte length + UTF-16BE, QByteArray likewise, 0xFFFFFFFF for null.
inline const char* const LayoutScript = R"PY(
import json, struct, sys

def rd_i(b, o): return struct.unpack_from('>i', b, o)[0], o + 4
def rd_blob(b, o):
    n = struct.unpack_from('>I', b, o)[0]; o += 4
    if n == 0xFFFFFFFF: return None, o
    if o + n > len(b): raise ValueError('short')
    return b[o:o + n], o + n
def rd_s(b, o):
    v, o = rd_blob(b, o)
    return (None if v is None else v.decode('utf-16-be')), o
def rd_id(ext):
    # A plug-in dock's extension data: its view id as one QString.
    try: return rd_s(ext, 0)[0]
    except Exception: return None
def w_i(v): return struct.pack('>i', v)
def w_blob(v): return struct.pack('>I', 0xFFFFFFFF) if v is None else struct.pack('>I', len(v)) + v
def w_s(v): return w_blob(None if v is None else v.encode('utf-16-be'))

if sys.argv[1] == 'read':
    b = open(sys.argv[2], 'rb').read(); o = 0
    active, o = rd_s(b, o)
    fields = []
    for _ in range(5):
        f, o = rd_blob(b, o); fields.append(f)
    d = fields[0]; p = 0
    ver, p = rd_i(d, p); cnt, p = rd_i(d, p); recs = []
    for _ in range(cnt):
        cls, p = rd_s(d, p); name, p = rd_s(d, p); st, p = rd_i(d, p); num, p = rd_i(d, p)
        ext, p = rd_blob(d, p); view, p = rd_blob(d, p)
        extid = rd_id(ext)
        recs.append({'class': cls, 'name': name, 'state': st, 'number': num, 'extid': extid,
                     'ext': None if ext is None else ext.hex(), 'view': None if view is None else view.hex()})
    print(json.dumps({'active': active, 'dockdata': d.hex(), 'version': ver, 'records': recs,
                      'nulls': [f is None for f in fields[1:]], 'rest': len(b) - o}))
else:
  for name, spec in json.loads(sys.argv[2]).items():
    d = w_i(spec['version']) + w_i(spec.get('count', len(spec['records'])))
    for r in spec['records']:
        d += w_s(r[0]) + w_s(r[1]) + w_i(r[2]) + w_i(r[3]) + w_blob(None) + w_blob(b'')
    d = d[:spec['cut']] if 'cut' in spec else d
    out = w_s(spec.get('active')) + w_blob(d) + w_blob(None) * 3 + w_blob(None)
    open(name, 'wb').write(out)
)PY";

// An empty object means the read failed: the script prints once, after the whole file is parsed,
// so a blob running past the end leaves no output.
inline QJsonObject readLayout(const QString& fileName)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(LayoutScript),
                                             QStringLiteral("read"), fileName});
    python.waitForFinished(20000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Writes each file of the map from its spec in one run of the script
// (starting a process is the slow part).
inline void writeLayouts(const QJsonObject& specsByFile)
{
    QProcess python;
    // One record ["C", "n", 2, 0] makes 8 + 28 = 36 bytes of dock data and, with no active name, a
    // 60-byte file. A "cut" of 10 shortens the dock data before its length is written, giving 34
    // bytes with the outer fields still readable; "count" may differ from the records present.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QLatin1String(LayoutScript), QStringLiteral("write"),
                  QString::fromUtf8(QJsonDocument(specsByFile).toJson(QJsonDocument::Compact))});
    python.waitForFinished(20000);
    // A fatal assertion leaves just this function, so the calling test runs on unless it checks
    // for the failure.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}
