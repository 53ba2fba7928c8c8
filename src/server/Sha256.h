#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct evp_md_ctx_st;

namespace server {

// SHA-256 through OpenSSL: the bank files and their contents are hashed at a PC's start, and
// Qt's own implementation is several times slower on a bank of many thousand questions. Throws
// store::StoreError when OpenSSL cannot hash.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView bytes);
    // One value of a sequence: its length (or N for a null value) goes before it, so no two
    // different sequences give the same bytes, and NULL is told from an empty value.
    void addValue(const QByteArray& value);
    // The digest in hex; the hash is spent.
    QByteArray hex();

    static QByteArray of(QByteArrayView bytes);
    // Of the file's bytes; empty when it cannot be read.
    static QByteArray ofFile(const QString& path);

private:
    evp_md_ctx_st* m_context;
};

} // namespace server
