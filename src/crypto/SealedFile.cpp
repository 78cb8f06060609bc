// SPDX-License-Identifier: GPL-3.0-or-later
#include "SealedFile.h"

#include "Files.h"

#include <QFile>
#include <QSaveFile>
#include <QObject>
#include <QtEndian>

#include <sodium.h>

#include <cstring>

namespace {

// The 16-byte mark at the start of every sealed file: the readable name padded with zero bytes.
constexpr char Magic[16] = { 'O', 'S', 'T', 'R', 'E', 'L', '-', 'S', 'E', 'A', 'L', 'E', 'D', 0, 0, 0 };
constexpr quint16 FormatVersion = 1;
constexpr quint16 AlgorithmArgon2idXChaCha = 1;
constexpr int SaltSize = 16;
constexpr int NonceSize = 24;
static_assert(SaltSize == crypto_pwhash_SALTBYTES);
static_assert(NonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
constexpr int CheckSize = 8;
constexpr int ChecksumSize = 16;
// Offsets in the header.
constexpr int OffVersion = 16, OffAlgorithm = 18, OffOps = 20, OffMem = 24, OffSalt = 32, OffNonce = 48, OffLength = 72,
              OffCheck = 80, OffChecksum = 88, HeaderSize = 104;
// The layout, all little-endian: magic 16 bytes, version 2, algorithm 2, ops 4, mem 8, salt 16 at
// 32, nonce 24 at 48, length 8 at 72, key check 8 at 80, header checksum 16 at 88. The ciphertext
// starts at 104 and is followed by this authentication tag.
constexpr int TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A header asking for more than this is not one we wrote: refuse it rather than spend the memory.
constexpr quint64 MaxMem = quint64(1) << 30;
constexpr quint32 MaxOps = 16;

bool sodiumReady()
{
    // sodium_init runs once, on the first call; a failure makes every later seal, make and unseal
    // fail too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* u(const char* p)
{
    return reinterpret_cast<const unsigned char*>(p);
}
unsigned char* u(char* p)
{
    return reinterpret_cast<unsigned char*>(p);
}

// A short keyed digest of a fixed text: equal only for the same key.
void keyCheck(const SealKey& key, unsigned char* out)
{
    static const char text[] = "ostrel sealed book key check";
    crypto_generichash(out, CheckSize, u(text), sizeof text - 1, key.bytes(), 32);
}

void headerChecksum(const char* header, unsigned char* out)
{
    // An unkeyed digest of the first 88 bytes, everything before the checksum itself. Needing no
    // key, it lets readHeader and sealedSalt reject a damaged header before any key is derived.
    crypto_generichash(out, ChecksumSize, u(header), OffChecksum, nullptr, 0);
}

struct Header {
    KeyCost cost;
    QByteArray salt;
    quint64 length = 0;
};

// The checks run in a fixed order: mark, size, checksum, version and algorithm, cost limits, then
// length. The checksum comes before the cost check, so damaged numbers report DamagedHeader
// instead of costing an absurd derivation.
SealError readHeader(const QByteArray& sealed, Header& h)
{
    if (!looksSealed(sealed))
        return SealError::NotSealed;
    if (sealed.size() < HeaderSize)
        return SealError::Truncated;
    const char* p = sealed.constData();
    unsigned char sum[ChecksumSize];
    headerChecksum(p, sum);
    if (sodium_memcmp(sum, p + OffChecksum, ChecksumSize) != 0)
        return SealError::DamagedHeader;
    if (qFromLittleEndian<quint16>(p + OffVersion) != FormatVersion
        || qFromLittleEndian<quint16>(p + OffAlgorithm) != AlgorithmArgon2idXChaCha)
        return SealError::DamagedHeader;
    h.cost.ops = qFromLittleEndian<quint32>(p + OffOps);
    h.cost.mem = qFromLittleEndian<quint64>(p + OffMem);
    if (h.cost.ops < crypto_pwhash_OPSLIMIT_MIN || h.cost.ops > MaxOps || h.cost.mem < crypto_pwhash_MEMLIMIT_MIN
        || h.cost.mem > MaxMem)
        return SealError::DamagedHeader;
    h.salt = sealed.mid(OffSalt, SaltSize);
    h.length = qFromLittleEndian<quint64>(p + OffLength);
    // For example, a length of 1000 expects 104 + 1000 + 16 = 1120 bytes: fewer gives Truncated,
    // more gives DamagedContents.
    const quint64 expected = quint64(HeaderSize) + h.length + TagSize;
    if (quint64(sealed.size()) < expected)
        return SealError::Truncated;
    if (quint64(sealed.size()) > expected)
        return SealError::DamagedContents;
    return SealError::None;
}

void setError(SealError* out, SealError e)
{
    if (out)
        *out = e;
}

} // namespace

QString sealErrorText(SealError error, const QString& path)
{
    switch (error) {
    case SealError::None:
        return {};
    case SealError::NotSealed:
        return QObject::tr("%1 is not an encrypted book.").arg(path);
    case SealError::DamagedHeader:
        return QObject::tr("The header of the encrypted book %1 is damaged; the file cannot be opened.").arg(path);
    case SealError::Truncated:
        return QObject::tr("The encrypted book %1 is cut short; the file cannot be opened.").arg(path);
    case SealError::WrongPassphrase:
        return QObject::tr("The passphrase is wrong for %1.").arg(path);
    case SealError::DamagedContents:
        return QObject::tr("The encrypted book %1 is damaged; its contents do not pass their check.").arg(path);
    case SealError::Unreadable:
        return QObject::tr("The encrypted book %1 cannot be read.").arg(path);
    }
    return {};
}

KeyCost KeyCost::standard()
{
    return { quint32(crypto_pwhash_OPSLIMIT_INTERACTIVE), quint64(crypto_pwhash_MEMLIMIT_INTERACTIVE) };
}

KeyCost KeyCost::lowest()
{
    return { quint32(crypto_pwhash_OPSLIMIT_MIN), quint64(crypto_pwhash_MEMLIMIT_MIN) };
}

SealKey::~SealKey()
{
    // Wipes the derived key when the object dies; each copy made by the defaulted copy wipes its
    // own bytes.
    sodium_memzero(m_key.data(), m_key.size());
}

SealKey::SealKey(const SealKey& other) = default;
SealKey& SealKey::operator=(const SealKey& other) = default;

std::optional<SealKey> SealKey::make(const QString& passphrase, KeyCost cost)
{
    if (!sodiumReady())
        return std::nullopt;
    // A fresh random salt for each new key, so the same passphrase gives a different key each
    // time.
    QByteArray salt(SaltSize, Qt::Uninitialized);
    randombytes_buf(salt.data(), SaltSize);
    return make(passphrase, salt, cost);
}

std::optional<SealKey> SealKey::make(const QString& passphrase, const QByteArray& salt, KeyCost cost)
{
    if (!sodiumReady() || salt.size() != SaltSize)
        return std::nullopt;
    QByteArray pass = passphrase.toUtf8();
    SealKey key;
    const int rc = crypto_pwhash(key.m_key.data(), key.m_key.size(), pass.constData(), quint64(pass.size()),
                                 u(salt.constData()), cost.ops, size_t(cost.mem), crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy of the passphrase is wiped whether or not the derivation succeeded.
    sodium_memzero(pass.data(), size_t(pass.size()));
    if (rc != 0)
        return std::nullopt;
    // Salt and cost travel with the key so that seal can write them into the header for a later
    // derivation.
    key.m_salt = salt;
    key.m_cost = cost;
    key.m_valid = true;
    return key;
}

bool looksSealed(const QByteArray& head)
{
    return head.size() >= int(sizeof Magic) && std::memcmp(head.constData(), Magic, sizeof Magic) == 0;
}

bool isSealedFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && looksSealed(file.read(sizeof Magic));
}

// Gives the salt only when the mark, size and header checksum pass; otherwise empty.
QByteArray sealedSalt(const QByteArray& head)
{
    if (!looksSealed(head) || head.size() < HeaderSize)
        return {};
    unsigned char sum[ChecksumSize];
    headerChecksum(head.constData(), sum);
    if (sodium_memcmp(sum, head.constData() + OffChecksum, ChecksumSize) != 0)
        return {};
    return head.mid(OffSalt, SaltSize);
}

QByteArray seal(const QByteArray& plain, const SealKey& key)
{
    if (!sodiumReady() || !key.isValid())
        return {};
    QByteArray out(HeaderSize + plain.size() + TagSize, '\0');
    char* p = out.data();
    std::memcpy(p, Magic, sizeof Magic);
    qToLittleEndian<quint16>(FormatVersion, p + OffVersion);
    qToLittleEndian<quint16>(AlgorithmArgon2idXChaCha, p + OffAlgorithm);
    qToLittleEndian<quint32>(key.cost().ops, p + OffOps);
    qToLittleEndian<quint64>(key.cost().mem, p + OffMem);
    std::memcpy(p + OffSalt, key.salt().constData(), SaltSize);
    // A new random nonce for each seal, so sealing the same contents twice gives different files.
    randombytes_buf(p + OffNonce, NonceSize);
    qToLittleEndian<quint64>(quint64(plain.size()), p + OffLength);
    keyCheck(key, u(p + OffCheck));
    // The checksum must be written before encrypting, because the whole 104-byte header, checksum
    // included, is the associated data.
    headerChecksum(p, u(p + OffChecksum));
    unsigned long long written = 0;
    // With the header as associated data, any change to its fields makes decryption fail.
    crypto_aead_xchacha20poly1305_ietf_encrypt(u(p + HeaderSize), &written, u(plain.constData()), quint64(plain.size()),
                                               u(p), HeaderSize, nullptr, u(p + OffNonce), key.bytes());
    return out;
}

std::optional<QByteArray> unseal(const QByteArray& sealed, const SealKey& key, SealError* error)
{
    Header h;
    const SealError headerError = readHeader(sealed, h);
    if (headerError != SealError::None) {
        setError(error, headerError);
        return std::nullopt;
    }
    const char* p = sealed.constData();
    unsigned char check[CheckSize];
    keyCheck(key, check);
    // A key made for another salt, or a key check that differs, is reported as a wrong passphrase
    // without trying to decrypt.
    if (!key.isValid() || key.salt() != h.salt || sodium_memcmp(check, p + OffCheck, CheckSize) != 0) {
        setError(error, SealError::WrongPassphrase);
        return std::nullopt;
    }
    // readHeader has already matched the file size to this length, so the buffer fits what
    // decryption writes.
    QByteArray plain(qsizetype(h.length), Qt::Uninitialized);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(u(plain.data()), &length, nullptr, u(p + HeaderSize),
                                                   quint64(h.length) + TagSize, u(p), HeaderSize, u(p + OffNonce),
                                                   key.bytes())
        != 0) {
        // Wipes whatever the failed decryption may have left in the buffer.
        sodium_memzero(plain.data(), size_t(plain.size()));
        setError(error, SealError::DamagedContents);
        return std::nullopt;
    }
    setError(error, SealError::None);
    return plain;
}

std::optional<QByteArray> unseal(const QByteArray& sealed, const QString& passphrase, SealError* error, SealKey* keyOut)
{
    Header h;
    const SealError headerError = readHeader(sealed, h);
    if (headerError != SealError::None) {
        setError(error, headerError);
        return std::nullopt;
    }
    // The key is derived with the salt and cost from the header, so its memory is bounded by
    // MaxMem.
    const std::optional<SealKey> key = SealKey::make(passphrase, h.salt, h.cost);
    if (!key) {
        setError(error, SealError::WrongPassphrase);
        return std::nullopt;
    }
    std::optional<QByteArray> plain = unseal(sealed, *key, error);
    // Fills keyOut only when the contents open, so the caller can seal again without deriving the
    // key once more.
    if (plain && keyOut)
        *keyOut = *key;
    return plain;
}

bool writeSealedFile(const QString& path, const QByteArray& plain, const SealKey& key, QString* error)
{
    const QByteArray sealed = seal(plain, key);
    if (sealed.isEmpty()) {
        if (error)
            *error = QObject::tr("The key for %1 could not be made.").arg(path);
        return false;
    }
    return writeFileAtomically(path, sealed, error);
}

bool writeSealedFileQuickly(const QString& path, const QByteArray& plain, const SealKey& key, QString* error)
{
    QByteArray sealed = seal(plain, key);
    if (sealed.isEmpty()) {
        if (error)
            *error = QObject::tr("The key for %1 could not be made.").arg(path);
        return false;
    }
    const bool existed = QFile::exists(path);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // Only a file that did not exist yet is made private; an existing file is written without that
    // step.
    if (ok && !existed)
        ok = makeOpenFilePrivate(file.handle());
    ok = ok && file.write(sealed) == sealed.size();
    // After cancelWriting, commit writes nothing and the original file stays as it was.
    if (!ok)
        file.cancelWriting();
    ok = ok && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

std::optional<QByteArray> readSealedFile(const QString& path, const QString& passphrase, SealError* error,
                                         SealKey* keyOut)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is Unreadable; damaged contents are reported by unseal.
        setError(error, SealError::Unreadable);
        return std::nullopt;
    }
    return unseal(file.readAll(), passphrase, error, keyOut);
}
