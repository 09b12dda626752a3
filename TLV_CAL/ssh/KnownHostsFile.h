#pragma once

#include <string>

typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;

namespace TLV_CAL {

// The known host keys of the controllers, kept in an OpenSSH known_hosts file
// through libssh2's knownhost API. All access of the process goes through one
// lock, and the file is replaced as a whole when it changes.
class CKnownHostsFile
{
public:
    enum class Verdict { Known, Recorded, Unknown, Changed, Failed };

    struct Result
    {
        Verdict verdict = Verdict::Failed;
        std::string knownFingerprint; // the stored key's, when it changed
        std::string error;            // why the check failed
    };

    // Checks a server's key (the raw blob and libssh2's host-key type) for
    // host:port; a host without any stored key gets this one recorded, or,
    // unless recordUnknown, is answered Unknown.
    static Result check(LIBSSH2_SESSION* session, const std::string& file, const std::string& host,
                        unsigned short port, const std::string& keyBlob, int keyType, bool recordUnknown = true);
    // Drops every stored key of host:port and stores this one.
    static bool replace(LIBSSH2_SESSION* session, const std::string& file, const std::string& host,
                        unsigned short port, const std::string& keyBlob, int keyType,
                        std::string& error);
    // "SHA256:" and the unpadded base64 of the key blob's SHA-256, as OpenSSH shows it.
    static std::string fingerprint(const std::string& keyBlob);
};

} // namespace TLV_CAL
