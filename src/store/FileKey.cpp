#include "FileKey.h"

#include <QFile>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>

namespace store::FileKey {

namespace {

// The engine's own parameters for a file (its defaults, which this program never changes).
constexpr int kSaltLength = 16;
constexpr int kRounds = 64000;
constexpr int kKeyLength = 32;

// SHA-1 through the plain context API: the context is a small value that is copied, never
// allocated. OpenSSL 3 marks this API as deprecated in favour of EVP, whose per-use set-up is
// what this file avoids.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PaddedKey
{
    SHA_CTX inner;
    SHA_CTX outer;
};

PaddedKey padded(const QByteArray& password)
{
    unsigned char block[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()),
             block);
    else
        std::memcpy(block, password.constData(), size_t(password.size()));
    unsigned char ipad[SHA_CBLOCK];
    unsigned char opad[SHA_CBLOCK];
    for (int i = 0; i < SHA_CBLOCK; ++i) {
        ipad[i] = block[i] ^ 0x36;
        opad[i] = block[i] ^ 0x5c;
    }
    PaddedKey key{};
    SHA1_Init(&key.inner);
    SHA1_Update(&key.inner, ipad, sizeof ipad);
    SHA1_Init(&key.outer);
    SHA1_Update(&key.outer, opad, sizeof opad);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(ipad, sizeof ipad);
    OPENSSL_cleanse(opad, sizeof opad);
    return key;
}

// HMAC of the key whose padded states are given, over `data` (the states are copied, not used).
void hmac(const PaddedKey& key, const unsigned char* data, size_t length,
          unsigned char out[SHA_DIGEST_LENGTH])
{
    SHA_CTX c = key.inner;
    SHA1_Update(&c, data, length);
    SHA1_Final(out, &c);
    c = key.outer;
    SHA1_Update(&c, out, SHA_DIGEST_LENGTH);
    SHA1_Final(out, &c);
    OPENSSL_cleanse(&c, sizeof c);
}

// The last block of a hash over one padded key block and a 20-byte message: the message, the
// end mark and the length in bits of the 84 bytes hashed. Each round only puts its message in.
struct DigestBlock
{
    unsigned char bytes[SHA_CBLOCK] = {};
    DigestBlock()
    {
        bytes[SHA_DIGEST_LENGTH] = 0x80;
        constexpr int bits = (SHA_CBLOCK + SHA_DIGEST_LENGTH) * 8;
        bytes[SHA_CBLOCK - 2] = bits >> 8;
        bytes[SHA_CBLOCK - 1] = bits & 0xff;
    }
};

// Hashes `block` on from `state` (one padded key block hashed) and writes the digest into `out`.
void finish(const SHA_CTX& state, const DigestBlock& block, unsigned char* out)
{
    SHA_CTX c;
    c.h0 = state.h0;
    c.h1 = state.h1;
    c.h2 = state.h2;
    c.h3 = state.h3;
    c.h4 = state.h4;
    SHA1_Transform(&c, block.bytes);
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = (h[i] >> 24) & 0xff;
        out[4 * i + 1] = (h[i] >> 16) & 0xff;
        out[4 * i + 2] = (h[i] >> 8) & 0xff;
        out[4 * i + 3] = h[i] & 0xff;
    }
}

#pragma GCC diagnostic pop

} // namespace

QByteArray derive(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    PaddedKey key = padded(password);
    QByteArray derived(length, '\0');
    QByteArray first = salt + QByteArray(4, '\0');
    unsigned char u[SHA_DIGEST_LENGTH];
    unsigned char t[SHA_DIGEST_LENGTH];
    for (int block = 1, done = 0; done < length; ++block) {
        // U1 = HMAC(salt || block number, big-endian); each further U is the HMAC of the last.
        for (int i = 0; i < 4; ++i)
            first[salt.size() + i] = char((block >> (8 * (3 - i))) & 0xff);
        hmac(key, reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()),
             u);
        std::memcpy(t, u, sizeof t);
        // Each further round: U = HMAC(U), two blocks; the inner digest is the outer message.
        DigestBlock inner;
        DigestBlock outer;
        std::memcpy(inner.bytes, u, sizeof u);
        for (int r = 1; r < rounds; ++r) {
            finish(key.inner, inner, outer.bytes);
            finish(key.outer, outer, inner.bytes);
            for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
                t[i] ^= inner.bytes[i];
        }
        OPENSSL_cleanse(&inner, sizeof inner);
        OPENSSL_cleanse(&outer, sizeof outer);
        const int take = std::min(SHA_DIGEST_LENGTH, length - done);
        std::memcpy(derived.data() + done, t, size_t(take));
        done += take;
    }
    OPENSSL_cleanse(&key, sizeof key);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return derived;
}

// SQLCipher 3 derives keys with the parameters above; another major version (4 takes
// PBKDF2-HMAC-SHA512 and 256,000 rounds) is left to derive its keys itself. Asked once, of a
// connection to no file, which needs no key.
bool engineDerivesAsHere()
{
    static const bool same = [] {
        sqlite3* db = nullptr;
        bool three = false;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                const auto* version = sqlite3_column_text(st, 0);
                three = version && version[0] == '3' && version[1] == '.';
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return three;
    }();
    return same;
}

QByteArray keyLiteral(const QString& path, const QByteArray& password)
{
    if (!engineDerivesAsHere())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltLength);
    if (salt.size() != kSaltLength)
        return {};
    QByteArray key = derive(password, salt, kRounds, kKeyLength);
    QByteArray hex = key.toHex();
    wipe(key);
    QByteArray literal = "x'" + hex + "'";
    wipe(hex);
    return literal;
}

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    secret.clear();
}

} // namespace store::FileKey
