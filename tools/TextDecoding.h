#pragma once

#include <QByteArray>
#include <QString>

// Text files from spreadsheet programs come in UTF-8 (with or without a byte-order mark), in
// UTF-16 with a byte-order mark, or in GB18030 (what a Chinese Windows saves as "CSV"). The
// encoding is told from the bytes: a byte-order mark, else UTF-8 when the bytes are valid UTF-8,
// else GB18030.
namespace TextDecoding {

// Throws store::StoreError naming the source when the bytes are none of these.
QString decode(const QByteArray& bytes, const QString& sourceName);

} // namespace TextDecoding
