/*
 * Turns plain bytes into records of salt plus cipher text, and cipher text back into plain bytes.
 * A constructor fixes the salt and derives key and initialisation vector once; each later call
 * resets the one shared OpenSSL context and starts again from them. The first failed step on the
 * encrypting side is logged and blocks the cipher for good, whereas a failed decryption only
 * returns false. The encrypting calls go through a replaceable table, the decrypting ones straight
 * to OpenSSL.
 */
#include "Veltrano3/signalstreams/RecordCipher.h"

#include <QDebug>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <cstring>

namespace {

// Holds only the pointer, so a replacement table must outlive its use. Null selects the OpenSSL
// table.
std::atomic<const CRecordCipher::Operations*> g_operations{nullptr};

const CRecordCipher::Operations& operations()
{
    const CRecordCipher::Operations* replaced = g_operations.load();
    return replaced ? *replaced : CRecordCipher::openSslOperations();
}

QString openSslError()
{
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

const CRecordCipher::Operations& CRecordCipher::openSslOperations()
{
    static const Operations openSsl{&EVP_BytesToKey, &EVP_EncryptInit_ex, &EVP_EncryptUpdate, &EVP_EncryptFinal_ex};
    return openSsl;
}

void CRecordCipher::setOperations(const Operations* replacement)
{
    g_operations.store(replacement);
}

CRecordCipher::CRecordCipher(const QString& passPhrase) : m_salt(8, Qt::Uninitialized)
{
    if (RAND_bytes(reinterpret_cast<unsigned char*>(m_salt.data()), m_salt.size()) != 1) {
        fail("RAND_bytes() failed ");
        // The context stays null here; the failed flag keeps encrypt and decrypt from touching it.
        return;
    }
    deriveKey(passPhrase);
}

CRecordCipher::CRecordCipher(const QString& passPhrase, const QByteArray& salt) : m_salt(salt.left(8))
{
    // Brings a short salt to exactly 8 bytes: one of 5 bytes gets 3 zero bytes, one of 8 gets
    // none.
    m_salt.append(QByteArray(8 - m_salt.size(), '\0'));
    deriveKey(passPhrase);
}

CRecordCipher::~CRecordCipher()
{
    EVP_CIPHER_CTX_free(m_context);
}

void CRecordCipher::deriveKey(const QString& passPhrase)
{
    // The derivation reads the phrase's UTF-16LE form, but only as many bytes
    // as the phrase has characters; readers derive the key the same way.
    QByteArray utf16;
    // Low byte first, written out by hand so that the result does not depend on the machine's byte
    // order. "ab" becomes 61 00 62 00, of which the length of 2 below passes on 61 00.
    for (const QChar character : passPhrase) {
        utf16 += char(character.unicode() & 0xFF);
        utf16 += char(character.unicode() >> 8);
    }
    const int length = passPhrase.size();
    const auto* salt = reinterpret_cast<const unsigned char*>(m_salt.constData());
    const auto* data = reinterpret_cast<const unsigned char*>(utf16.constData());
    // The call returns the key length it derived, so success means 16 here, not 1.
    if (operations().bytesToKey(EVP_aes_128_cbc(), EVP_sha1(), salt, data, length, 1, m_key, m_initialisationVector)
        != int(sizeof m_key)) {
        fail("EVP_BytesToKey() error: ");
        return;
    }
    m_context = EVP_CIPHER_CTX_new();
    if (!m_context)
        fail("EVP_CIPHER_CTX_new() failed ");
}

void CRecordCipher::fail(const char* step)
{
    // Only the first failure is logged, since later ones would merely follow from it.
    if (!m_failed)
        qCritical().noquote() << QString::fromLatin1(step) + openSslError();
    m_failed = true;
}

QByteArray CRecordCipher::encrypt(const unsigned char* plain, int length)
{
    if (m_failed)
        return {};
    // Each record is a CBC message of its own, starting from this cipher's
    // initialisation vector.
    EVP_CIPHER_CTX_reset(m_context);
    if (operations().encryptInit(m_context, EVP_aes_128_cbc(), nullptr, m_key, m_initialisationVector) != 1) {
        fail("EVP_EncryptInit_ex() failed ");
        return {};
    }
    QByteArray record = m_salt;
    // Leaves room for the salt and a full block of padding. 200 plain bytes reserve 224, of which
    // the resize at the end keeps 8 + 192 + 16 = 216; 64 plain bytes fill all 88.
    record.resize(8 + length + 16);
    auto* out = reinterpret_cast<unsigned char*>(record.data()) + 8;
    int written = 0;
    if (operations().encryptUpdate(m_context, out, &written, plain, length) != 1) {
        fail("EVP_EncryptUpdate() failed ");
        return {};
    }
    int padding = 0;
    if (operations().encryptFinal(m_context, out + written, &padding) != 1) {
        fail("EVP_EncryptFinal_ex() failed ");
        return {};
    }
    record.resize(8 + written + padding);
    return record;
}

QByteArray CRecordCipher::encryptText(const QByteArray& text)
{
    // The zeroed block supplies the filler, so short texts give records of the same size as long
    // ones.
    unsigned char block[64] = {};
    std::memcpy(block, text.constData(), size_t(std::min<int>(text.size(), sizeof block)));
    return encrypt(block, sizeof block);
}

QByteArray CRecordCipher::encryptBlock(const char* block)
{
    return encrypt(reinterpret_cast<const unsigned char*>(block), BlockSize);
}

bool CRecordCipher::decrypt(const char* cipherText, int length, QByteArray& plain) const
{
    // Cipher text comes in whole 16-byte blocks, so other lengths are refused before `plain` is
    // touched. The 8 salt bytes must be off already.
    if (m_failed || length <= 0 || length % 16 != 0)
        return false;
    EVP_CIPHER_CTX_reset(m_context);
    if (EVP_DecryptInit_ex(m_context, EVP_aes_128_cbc(), nullptr, m_key, m_initialisationVector) != 1)
        return false;
    plain.resize(length + 16);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(m_context, out, &written, reinterpret_cast<const unsigned char*>(cipherText), length) != 1
        || EVP_DecryptFinal_ex(m_context, out + written, &last) != 1) {
        // Drops what the update step wrote, so that no partly decrypted bytes reach the caller.
        plain.clear();
        return false;
    }
    plain.resize(written + last);
    return true;
}
