/*
 * Turns file bytes into text by trying, in order, the encoding a byte-order mark names, plain
 * UTF-8, then GB18030; bytes the chosen decoder rejects are an error.
 */
#include "TextDecoding.h"

#include "store/StoreError.h"

#include <QStringDecoder>

namespace TextDecoding {

namespace {
std::optional<QString> tryDecode(QStringDecoder::Encoding encoding, const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error rather than state kept for a later
    // call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
} // namespace

QString decode(const QByteArray& bytes, const QString& sourceName)
{
    // Once a UTF-8 mark is seen, bad bytes are an error; they never fall through to GB18030.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (auto text = tryDecode(QStringDecoder::Utf8, bytes.mid(3)))
            return *text;
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("文件“%1”标明为 UTF-8 编码，但其中有不是 UTF-8 的字节。")
                .arg(sourceName));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto encoding =
            bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        if (auto text = tryDecode(encoding, bytes.mid(2)))
            return *text;
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("文件“%1”不是有效的 UTF-16 文本。").arg(sourceName));
    }
    if (auto text = tryDecode(QStringDecoder::Utf8, bytes))
        return *text;
    // Reached only for bytes that are not valid UTF-8; GB18030 is tried only if this Qt build has
    // the codec.
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid()) {
        const QString text = gb18030.decode(bytes);
        if (!gb18030.hasError())
            return text;
    }
    throw store::StoreError(
        base::Error::Kind::BadInput,
        QStringLiteral("文件“%1”既不是 UTF-8 也不是 GB18030 编码的文本。").arg(sourceName));
}

} // namespace TextDecoding
