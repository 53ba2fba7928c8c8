/*
 * Reads a tab-separated UTF-8 question table into BankWriter questions and refuses the whole input
 * at its first bad line by throwing store::StoreError with the source name and line number. parse
 * decodes the bytes and compares the first line with header(). It then checks each later line in
 * turn: the field count, the five-digit id, the sequence number within the id's type, and the key
 * form via keyProblem. read opens a path and hands the bytes to parse, and countByType tallies
 * finished questions by the type their id names.
 */
#include "QuestionFile.h"

#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "store/BankSchema.h"
#include "store/StoreError.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Both the header slice and each line's field count use this, so a line that carries an extra
// column or lacks an option column is refused.
constexpr int kFields = 9;

// Why a key is not written exactly in the bank's form of its question type; empty when it is.
// Stricter than paper::storedKeyProblem: the sample course is written by us, so no case, order or
// word is left to conversion.
QString keyProblem(paper::QuestionType type, const QString& key, const QStringList& options)
{
    const QString title = paper::typeTitle(type);
    switch (type) {
    case paper::QuestionType::SingleChoice:
        // Only one upper-case letter passes: "a" and "AB" fail. The break then goes on to the
        // option check below the switch.
        if (!QRegularExpression(QStringLiteral("^[A-D]$")).match(key).hasMatch())
            return QStringLiteral("%1的答案应为 A、B、C、D 中的一个大写字母，现为“%2”")
                .arg(title, key);
        break;
    case paper::QuestionType::MultipleChoice: {
        // Example "ACD": every letter is in A..E and greater than the one before, so it passes.
        // "AAC" (repeat) and "CA" (unsorted) fail on the order test, and "C" fails the size test.
        bool ok = key.size() >= 2;
        for (int i = 0; ok && i < key.size(); ++i) {
            const QChar c = key[i];
            ok = c >= QLatin1Char('A') && c <= QLatin1Char('E') && (i == 0 || key[i - 1] < c);
        }
        if (!ok)
            return QStringLiteral("%1的答案应为 A 到 E 中两个或更多不重复的大写字母，按字母顺序"
                                  "连写（如 ACD），现为“%2”")
                .arg(title, key);
        break;
    }
    // True/false and fill-in keys return here, so they never reach the option check, which reads
    // each key character as an option letter.
    case paper::QuestionType::TrueFalse:
        if (key != QLatin1String("Y") && key != QLatin1String("N"))
            return QStringLiteral("%1的答案应为 Y（正确）或 N（错误），现为“%2”").arg(title, key);
        return {};
    case paper::QuestionType::FillIn:
        if (key.trimmed().isEmpty())
            return QStringLiteral("%1的答案不能为空").arg(title);
        return {};
    }
    // A choice key may only name options that have a text.
    for (const QChar c : key) {
        // 'C' - 'A' gives index 2. QStringList::value returns an empty string out of range, so a
        // letter without an option column counts as an option with no text.
        if (options.value(c.unicode() - 'A').trimmed().isEmpty())
            return QStringLiteral("答案“%1”中的选项 %2 没有内容").arg(key, c);
    }
    return {};
}

} // namespace

const QStringList& QuestionFile::header()
{
    // The subjects table's columns up to selectE; the random-paper mark is not part of a file.
    static const QStringList h = store::BankSchema::subjectsColumns().mid(0, kFields);
    return h;
}

QList<store::BankWriter::Question> QuestionFile::parse(const QByteArray& bytes,
                                                       const QString& sourceName)
{
    // fail always throws, so each check below may rely on every earlier check having passed for
    // the same line.
    auto fail = [&sourceName](int line, const QString& why) {
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("试题文件“%1”第 %2 行：%3。")
                                    .arg(sourceName, QString::number(line), why));
    };

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Any invalid UTF-8 sequence anywhere in the bytes rejects the file before any line is looked
    // at.
    if (decoder.hasError())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("试题文件“%1”不是 UTF-8 编码的文本。").arg(sourceName));

    // A final newline leaves an empty last element, which the blank-line test skips. The '\r'
    // chops let CRLF files through.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString first = lines.value(0);
    if (first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    if (first.split(QLatin1Char('\t')) != header())
        fail(1, QStringLiteral("应为表头 %1（字段之间用制表符分隔）")
                    .arg(header().join(QStringLiteral("、"))));

    // Group 1 is the type digit and group 2 the four-digit sequence: "10001" is type 1, sequence
    // 1.
    static const QRegularExpression idForm(QStringLiteral("^([1-4])(\\d{4})$"));
    // Holds the highest sequence accepted so far for each type, indexed by typeIndex.
    std::array<int, 4> counts{};
    QList<store::BankWriter::Question> questions;
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != kFields)
            fail(lineNo, QStringLiteral("有 %1 个字段，应为 %2 个（字段之间用制表符分隔）")
                             .arg(f.size())
                             .arg(kFields));

        const auto id = idForm.match(f[0]);
        if (!id.hasMatch())
            fail(lineNo,
                 QStringLiteral("题号“%1”不对，应为题型数字 1 到 4 加四位顺序号（如 10001）")
                     .arg(f[0]));
        // This line is reached only after idForm matched, so the first character is a digit 1 to
        // 4.
        const paper::QuestionType type = *paper::typeOfId(f[0]);
        int& count = counts[size_t(paper::typeIndex(type))];
        // Example: after 10001 and 10002 the type 1 count is 2, so the next type 1 line must be
        // 10003. Both "10005" and a repeated "10002" fail. Types may interleave: 10001, 20001,
        // 10002 is accepted.
        const int expected = count + 1;
        if (id.captured(2).toInt() != expected)
            fail(lineNo,
                 QStringLiteral("题号“%1”不连续，%2的下一题应为 %3")
                     .arg(f[0], paper::typeTitle(type), paper::questionIdText(type, expected)));

        store::BankWriter::Question q;
        q.subjectid = f[0];
        q.section = f[1];
        q.content = f[2];
        q.key = f[3];
        // The field count was checked above, so this always yields exactly five options.
        q.options = f.mid(4);
        const QString problem = keyProblem(type, q.key, q.options);
        if (!problem.isEmpty())
            fail(lineNo, problem);
        count = expected;
        questions << q;
    }
    return questions;
}

QList<store::BankWriter::Question> QuestionFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法读取试题文件“%1”：%2").arg(path, file.errorString()));
    // The path doubles as the source name in every message.
    return parse(file.readAll(), path);
}

std::array<int, 4> QuestionFile::countByType(const QList<store::BankWriter::Question>& questions)
{
    std::array<int, 4> counts{};
    for (const auto& q : questions) {
        // An id whose first digit names no type is not counted, so the four counts can sum to less
        // than the list's size.
        if (const auto type = paper::typeOfId(q.subjectid))
            ++counts[size_t(paper::typeIndex(*type))];
    }
    return counts;
}
