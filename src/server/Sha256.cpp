/*
 * Wraps one OpenSSL digest context: the constructor sets it up for SHA-256, addData and addValue
 * feed it, hex finishes it. Each OpenSSL failure throws store::StoreError, and the static helpers
 * make a fresh hash per call.
 */
#include "server/Sha256.h"

#include "store/StoreError.h"

#include <QFile>
#include <cstdio>
#include <openssl/evp.h>

namespace server {

namespace {

[[noreturn]] void cannotHash()
{
    throw store::StoreError(QStringLiteral("无法计算 SHA-256 校验值。"));
}

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    // The context is freed here because the destructor does not run when the constructor throws;
    // EVP_MD_CTX_free accepts null.
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        cannotHash();
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::addData(QByteArrayView bytes)
{
    if (EVP_DigestUpdate(m_context, bytes.data(), size_t(bytes.size())) != 1)
        cannotHash();
}

void Sha256::addValue(const QByteArray& value)
{
    char length[24];
    // For "abc" the bytes fed are "3:abc"; a null value feeds "N:" alone, while an empty one feeds
    // "0:".
    const int n = value.isNull() ? std::snprintf(length, sizeof length, "N:")
                                 : std::snprintf(length, sizeof length,
                                                 "%lld:", static_cast<long long>(value.size()));
    addData(QByteArrayView(length, n));
    addData(value);
}

QByteArray Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(m_context, digest, &size) != 1)
        cannotHash();
    // 32 digest bytes become 64 lowercase hex characters.
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}

QByteArray Sha256::of(QByteArrayView bytes)
{
    Sha256 hash;
    hash.addData(bytes);
    return hash.hex();
}

QByteArray Sha256::ofFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Sha256 hash;
    char chunk[1 << 16];
    // Reads 64 KiB at a time until read gives 0 or -1; the error check after the loop keeps a
    // half-read file from yielding the hash of its first part.
    for (qint64 got; (got = f.read(chunk, sizeof chunk)) > 0;)
        hash.addData(QByteArrayView(chunk, got));
    if (f.error() != QFileDevice::NoError)
        return {};
    return hash.hex();
}

} // namespace server
