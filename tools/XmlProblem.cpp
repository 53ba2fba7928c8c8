/*
 * Turns a QXmlStreamReader's error into a Chinese message that gives the reader's current line and
 * column. Three error kinds get their own wording; every other kind gets a generic one.
 */
#include "XmlProblem.h"

#include <QXmlStreamReader>

namespace XmlProblem {

QString describe(const QXmlStreamReader& xml)
{
    QString what;
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        what = QStringLiteral("内容在结尾之前中断（文件不完整）");
        break;
    case QXmlStreamReader::UnexpectedElementError:
        what = QStringLiteral("出现了不应有的元素");
        break;
    case QXmlStreamReader::NotWellFormedError:
        what = QStringLiteral("格式不对（标记不配对、字符不允许或实体未定义）");
        break;
    default:
        what = QStringLiteral("无法解析");
        break;
    }
    return QStringLiteral("第 %1 行第 %2 个字符处%3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(what);
}

} // namespace XmlProblem
