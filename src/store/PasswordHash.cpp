/*
 * Hashes passwords into libsodium's crypto_pwhash string form and checks entered passwords against
 * such strings, initialising libsodium first.
 */
#include "PasswordHash.h"

#include "StoreError.h"

#include <sodium.h>

namespace store {

namespace PasswordHash {

namespace {
void initialise()
{
    // The static runs sodium_init once per process; a failure is kept, so every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw StoreError(QStringLiteral("无法初始化密码库。"));
}
} // namespace

QString hash(const QString& password, Cost cost)
{
    const bool least = cost == Cost::Minimum;
    initialise();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // A nonzero return is reported as lack of memory.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          least ? crypto_pwhash_MEMLIMIT_MIN
                                : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw StoreError(QStringLiteral("内存不足，无法保存密码。"));
    // The hash string is ASCII, so Latin-1 keeps it intact, and verify() reads it back with
    // toLatin1().
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& entered)
{
    // An empty stored value matches only an empty entry, without calling libsodium.
    if (stored.isEmpty())
        return entered.isEmpty();
    initialise();
    const QByteArray h = stored.toLatin1();
    const QByteArray bytes = entered.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace PasswordHash

} // namespace store
