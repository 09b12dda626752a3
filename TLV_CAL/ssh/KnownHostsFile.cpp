#include "TLV_CAL/ssh/KnownHostsFile.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <libssh2.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace TLV_CAL {

namespace {

std::mutex& fileMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct KnownHostsDeleter
{
    void operator()(LIBSSH2_KNOWNHOSTS* hosts) const { libssh2_knownhost_free(hosts); }
};
using KnownHostsPtr = std::unique_ptr<LIBSSH2_KNOWNHOSTS, KnownHostsDeleter>;

int knownHostKeyBits(int hostKeyType)
{
    switch (hostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA: return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS: return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256: return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384: return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521: return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519: return LIBSSH2_KNOWNHOST_KEY_ED25519;
    default: return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
    }
}

// OpenSSH writes a host on another port than 22 as "[host]:port".
std::string entryName(const std::string& host, unsigned short port)
{
    return port == 22 ? host : "[" + host + "]:" + std::to_string(port);
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Whether a part of a hashed host name is base64 of exactly one SHA-1
// digest's length, the only hash libssh2 and OpenSSH write.
bool isHashPart(const std::string& part)
{
    constexpr int Sha1Length = 20;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(part), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == Sha1Length;
}

// Whether every hashed host name ("|1|salt|hash") has both its parts, each a
// whole SHA-1 digest in base64. libssh2 takes a name whose salt or hash is
// empty, not base64 or of another length, and then reads past the part's
// memory when it writes the store, so such a file is refused as a malformed
// line is.
bool hashedNamesComplete(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        size_t nameStart = start;
        // A marker such as "@revoked" comes before the name.
        if (line[start] == '@') {
            nameStart = line.find_first_not_of(" \t", line.find_first_of(" \t", start));
            if (nameStart == std::string::npos)
                continue;
        }
        const size_t nameEnd = std::min(line.find_first_of(" \t", nameStart), line.size());
        const std::string name = line.substr(nameStart, nameEnd - nameStart);
        if (name.compare(0, 3, "|1|") != 0)
            continue;
        const size_t bar = name.find('|', 3);
        if (bar == std::string::npos || !isHashPart(name.substr(3, bar - 3)) || !isHashPart(name.substr(bar + 1)))
            return false;
    }
    return true;
}

// Reads the file into a fresh store; a missing file is an empty store.
KnownHostsPtr load(LIBSSH2_SESSION* session, const std::string& file, std::string& error)
{
    KnownHostsPtr hosts(libssh2_knownhost_init(session));
    if (!hosts) {
        error = "The known-hosts store could not be created.";
        return nullptr;
    }
    if (fileExists(file)
        && (!hashedNamesComplete(file)
            || libssh2_knownhost_readfile(hosts.get(), file.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) < 0)) {
        error = "The known-hosts file " + file + " could not be read.";
        return nullptr;
    }
    return hosts;
}

bool save(LIBSSH2_SESSION* session, LIBSSH2_KNOWNHOSTS* hosts, const std::string& file, std::string& error)
{
    // Written beside the file and renamed over it, so that a crash never
    // leaves a half-written store behind. libssh2 writes some keys it cannot
    // read again (a malformed key a server offers): such a store is not put in
    // place, or the file would no longer read for any controller.
    const std::string temporary = file + ".tmp" + std::to_string(::getpid());
    const bool written = libssh2_knownhost_writefile(hosts, temporary.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) == 0;
    std::string unreadable;
    if (written && !load(session, temporary, unreadable)) {
        std::remove(temporary.c_str());
        error = "The host key could not be stored in " + file + " in a form that reads back.";
        return false;
    }
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "The known-hosts file " + file + " could not be written.";
        return false;
    }
    return true;
}

// The first stored entry of that host name, whatever its key type.
libssh2_knownhost* entryNamed(LIBSSH2_KNOWNHOSTS* hosts, const std::string& name)
{
    libssh2_knownhost* entry = nullptr;
    libssh2_knownhost* previous = nullptr;
    while (libssh2_knownhost_get(hosts, &entry, previous) == 0) {
        if (entry->name && name == entry->name)
            return entry;
        previous = entry;
    }
    return nullptr;
}

int addKey(LIBSSH2_KNOWNHOSTS* hosts, const std::string& name, const std::string& keyBlob, int keyType)
{
    const int typemask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW
                         | knownHostKeyBits(keyType);
    return libssh2_knownhost_addc(hosts, name.c_str(), nullptr, keyBlob.data(), keyBlob.size(),
                                  nullptr, 0, typemask, nullptr);
}

std::string storedFingerprint(const libssh2_knownhost* entry)
{
    const QByteArray blob = QByteArray::fromBase64(QByteArray(entry->key));
    return CKnownHostsFile::fingerprint(blob.toStdString());
}

} // namespace

std::string CKnownHostsFile::fingerprint(const std::string& keyBlob)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(keyBlob.data(), static_cast<int>(keyBlob.size())),
        QCryptographicHash::Sha256);
    return "SHA256:" + digest.toBase64(QByteArray::OmitTrailingEquals).toStdString();
}

CKnownHostsFile::Result CKnownHostsFile::check(LIBSSH2_SESSION* session, const std::string& file,
                                               const std::string& host, unsigned short port,
                                               const std::string& keyBlob, int keyType, bool recordUnknown)
{
    Result result;
    std::lock_guard<std::mutex> lock(fileMutex());
    KnownHostsPtr hosts = load(session, file, result.error);
    if (!hosts)
        return result;

    const int typemask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW
                         | knownHostKeyBits(keyType);
    libssh2_knownhost* found = nullptr;
    const int verdict = libssh2_knownhost_checkp(hosts.get(), host.c_str(), port, keyBlob.data(),
                                                 keyBlob.size(), typemask, &found);
    switch (verdict) {
    case LIBSSH2_KNOWNHOST_CHECK_MATCH:
        result.verdict = Verdict::Known;
        return result;
    case LIBSSH2_KNOWNHOST_CHECK_MISMATCH:
        result.verdict = Verdict::Changed;
        result.knownFingerprint = found ? storedFingerprint(found) : std::string("unknown");
        return result;
    case LIBSSH2_KNOWNHOST_CHECK_NOTFOUND:
        break;
    default:
        result.error = "The host key could not be checked against " + file + ".";
        return result;
    }

    // Only a key of another type can still be stored for the name: the server
    // offers a different kind of key than before, which counts as a change.
    const std::string name = entryName(host, port);
    if (const libssh2_knownhost* other = entryNamed(hosts.get(), name)) {
        result.verdict = Verdict::Changed;
        result.knownFingerprint = storedFingerprint(other);
        return result;
    }
    if (!recordUnknown) {
        result.verdict = Verdict::Unknown;
        return result;
    }
    if (addKey(hosts.get(), name, keyBlob, keyType) != 0) {
        result.error = "The host key of " + name + " could not be recorded.";
        return result;
    }
    if (!save(session, hosts.get(), file, result.error))
        return result;
    result.verdict = Verdict::Recorded;
    return result;
}

bool CKnownHostsFile::replace(LIBSSH2_SESSION* session, const std::string& file, const std::string& host,
                              unsigned short port, const std::string& keyBlob, int keyType,
                              std::string& error)
{
    std::lock_guard<std::mutex> lock(fileMutex());
    KnownHostsPtr hosts = load(session, file, error);
    if (!hosts)
        return false;

    const std::string name = entryName(host, port);
    const int typemask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW
                         | knownHostKeyBits(keyType);
    // Hashed entries are found only through the check, plain ones by name.
    for (;;) {
        libssh2_knownhost* found = nullptr;
        const int verdict = libssh2_knownhost_checkp(hosts.get(), host.c_str(), port, keyBlob.data(),
                                                     keyBlob.size(), typemask, &found);
        libssh2_knownhost* stale = nullptr;
        if (verdict == LIBSSH2_KNOWNHOST_CHECK_MISMATCH && found)
            stale = found;
        else
            stale = entryNamed(hosts.get(), name);
        if (!stale)
            break;
        if (libssh2_knownhost_del(hosts.get(), stale) != 0) {
            error = "The old host key of " + name + " could not be removed.";
            return false;
        }
    }

    libssh2_knownhost* found = nullptr;
    if (libssh2_knownhost_checkp(hosts.get(), host.c_str(), port, keyBlob.data(), keyBlob.size(),
                                 typemask, &found)
            != LIBSSH2_KNOWNHOST_CHECK_MATCH
        && addKey(hosts.get(), name, keyBlob, keyType) != 0) {
        error = "The host key of " + name + " could not be recorded.";
        return false;
    }
    return save(session, hosts.get(), file, error);
}

} // namespace TLV_CAL
