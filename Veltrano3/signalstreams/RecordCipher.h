#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

// Encrypts the records of an encrypted recording: AES-128-CBC with PKCS#7
// padding under a key and initialisation vector derived (EVP_BytesToKey,
// SHA-1, one round) from the pass phrase and a random 8-byte salt. Every
// record starts with the salt, so a reader decrypts any record on its own
// with the pass phrase. This hides the data from casual readers only: the
// default phrase ships with the program and records carry no integrity check.
// One cipher serves one group of records on one thread.
class CRecordCipher
{
public:
    static constexpr int TextRecordSize = 88;
    static constexpr int BlockRecordSize = 216;
    static constexpr int BlockSize = 200;

    static QString defaultPassPhrase() { return QStringLiteral("quimbtel"); }

    // A random salt.
    explicit CRecordCipher(const QString& passPhrase);
    // The given 8-byte salt, for records that must come out the same.
    CRecordCipher(const QString& passPhrase, const QByteArray& salt);
    ~CRecordCipher();
    CRecordCipher(const CRecordCipher&) = delete;
    CRecordCipher& operator=(const CRecordCipher&) = delete;

    // The 88-byte record of the text fitted to 64 bytes (the text, a zero
    // byte, zero filler; 64 bytes or more are cut to 64 without a zero);
    // empty when a cipher step failed.
    QByteArray encryptText(const QByteArray& text);
    // The 216-byte record of the 200 bytes at `block`; empty when a cipher
    // step failed.
    QByteArray encryptBlock(const char* block);

    // The plain bytes of a record's cipher text (the record without its
    // salt) under this cipher's key; false when it does not decrypt, as
    // with another pass phrase or a damaged record.
    bool decrypt(const char* cipherText, int length, QByteArray& plain) const;

    QByteArray salt() const { return m_salt; }
    // True once a cipher step failed; the cipher then makes no more records.
    bool hasFailed() const { return m_failed; }

    // The OpenSSL calls, replaceable so that tests can make one of them fail.
    struct Operations
    {
        int (*bytesToKey)(const EVP_CIPHER*, const EVP_MD*, const unsigned char*, const unsigned char*, int, int,
                          unsigned char*, unsigned char*);
        int (*encryptInit)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*, const unsigned char*);
        int (*encryptUpdate)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);
        int (*encryptFinal)(EVP_CIPHER_CTX*, unsigned char*, int*);
    };
    static const Operations& openSslOperations();
    // Null restores OpenSSL's; only while no cipher is in use.
    static void setOperations(const Operations* operations);

private:
    void deriveKey(const QString& passPhrase);
    QByteArray encrypt(const unsigned char* plain, int length);
    void fail(const char* step);

    QByteArray m_salt;
    unsigned char m_key[16] = {};
    unsigned char m_initialisationVector[16] = {};
    EVP_CIPHER_CTX* m_context = nullptr;
    bool m_failed = false;
};
