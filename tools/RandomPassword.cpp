/*
 * Generates passwords by drawing each character independently from a fixed alphabet through
 * libsodium, which is initialised on every call.
 */
#include "RandomPassword.h"

#include "store/StoreError.h"

#include <sodium.h>

namespace RandomPassword {

QString alphabet()
{
    return QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
}

QString generate(int length)
{
    if (sodium_init() < 0)
        throw store::StoreError(base::Error::Kind::Internal,
                                QStringLiteral("无法初始化随机数源。"));
    const QString chars = alphabet();
    QString password;
    for (int i = 0; i < length; ++i)
        password += chars[int(randombytes_uniform(uint32_t(chars.size())))];
    return password;
}

} // namespace RandomPassword
