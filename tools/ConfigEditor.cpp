/*
 * Validates and writes one column of a bank's configuration record, the paper table's row with the
 * lowest rowid. set() checks the key against keys(), turns yes/no words into 0/1, asks
 * ConfigurationRecord for the program's own verdict and applies the tool's ranges. Only then does
 * it open a transaction, update the row and, for the four count columns, re-read all four to check
 * the paper total. setStartPassword() writes the hashed password to the same row, and every
 * refusal is a store::StoreError of kind BadInput.
 */
#include "ConfigEditor.h"

#include "paper/PaperTotal.h"
#include "store/BankSchema.h"
#include "store/ConfigurationRecord.h"
#include "store/Connection.h"
#include "store/PasswordHash.h"
#include "store/StoreError.h"

namespace ConfigEditor {

namespace {

using store::ConfigurationRecord;

// Reads and writes both pick the row with the lowest rowid, so a table with several rows has the
// same one changed and checked.
const QString kFirstRecord = QStringLiteral("rowid=(SELECT min(rowid) FROM paper)");

struct Range
{
    int low, high;
};

// These ranges are added on top of ConfigurationRecord::problem(). The first four count columns,
// ZNo and JSsj have their own ranges, and every other numeric key falls back to 0..100.
Range rangeOf(const QString& key)
{
    if (ConfigurationRecord::countColumns().mid(0, 4).contains(key))
        return {0, 100};
    if (key == QLatin1String("ZNo"))
        return {0, 99};
    if (key == QLatin1String("JSsj"))
        return {0, 179};
    return {0, 100}; // points
}

// The yes/no value a word stands for in a column, as 0/1 text; the word itself otherwise, so the
// program's own check names it.
QString yesNoWord(const QString& key, const QString& value)
{
    const QString v = value.trimmed().toLower();
    const bool yes = (key == QLatin1String("ZFjs") && v == QLatin1String("used")) ||
                     (key == QLatin1String("LxKs") && v == QLatin1String("exam")) ||
                     (key == QLatin1String("KeyDisp") && v == QLatin1String("yes"));
    const bool no = (key == QLatin1String("ZFjs") && v == QLatin1String("left")) ||
                    (key == QLatin1String("LxKs") && v == QLatin1String("practice")) ||
                    (key == QLatin1String("KeyDisp") && v == QLatin1String("no"));
    return yes ? QStringLiteral("1") : no ? QStringLiteral("0") : value;
}

QString accepted(const QString& key)
{
    if (key == QLatin1String("ZFjs"))
        return QStringLiteral("used（显示已用时间）或 left（显示剩余时间）");
    if (key == QLatin1String("LxKs"))
        return QStringLiteral("exam（考试模式）或 practice（练习模式）");
    return QStringLiteral("yes 或 no");
}

void requireRecord(store::Connection& bank)
{
    // Without this check, an UPDATE on an empty table would change no row and raise no error, so
    // the setting would be lost without a word.
    if (bank.scalar(QStringLiteral("SELECT count(*) FROM paper")).toInt() == 0)
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("题库文件“%1”的数据表“paper”中没有试卷设置记录。").arg(bank.path()));
}

} // namespace

const QStringList& keys()
{
    // Built once, on first use, from the paper columns. mima is dropped so that the start password
    // can only be written hashed, through setStartPassword().
    static const QStringList k = [] {
        QStringList all = store::BankSchema::paperColumns();
        all.removeAll(QStringLiteral("mima"));
        return all;
    }();
    return k;
}

void set(store::Connection& bank, const QString& key, const QString& text)
{
    // An unknown key is refused before anything touches the bank. mima gets its own message, which
    // points to the start-password command.
    if (!keys().contains(key)) {
        if (key == QLatin1String("mima"))
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("开始密码请用 orlivane-bank config start-password DIR "
                               "设置。"));
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("没有设置项“%1”；可设置的有：%2。")
                                    .arg(key, keys().join(QStringLiteral("、"))));
    }
    const bool yesNo = ConfigurationRecord::yesNoColumns().contains(key);
    const QString value = yesNo ? yesNoWord(key, text) : text.trimmed();
    QVariant stored;
    if (key == QLatin1String("Biaoti")) {
        if (value.isEmpty())
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("“Biaoti”（标题）不能为空。"));
        stored = text;
    } else {
        const QString problem = ConfigurationRecord::problem(key, value);
        if (!problem.isEmpty()) {
            // When problem() refuses a yes/no value, the message lists the accepted words instead
            // of the program's own wording.
            if (yesNo)
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("“%1”的值“%2”不对，应为 %3。").arg(key, text, accepted(key)));
            throw store::StoreError(base::Error::Kind::BadInput, problem + QStringLiteral("。"));
        }
        if (yesNo) {
            stored = ConfigurationRecord::yesNo(value) ? 1 : 0;
        } else {
            const int n = ConfigurationRecord::number(value);
            const Range r = rangeOf(key);
            // Example: if problem() accepts JSsj = 200, the value is refused here because n = 200
            // lies outside 0..179.
            if (n < r.low || n > r.high)
                throw store::StoreError(base::Error::Kind::BadInput,
                                        QStringLiteral("“%1”的值“%2”超出范围 %3 到 %4。")
                                            .arg(key, value)
                                            .arg(r.low)
                                            .arg(r.high));
            stored = n;
        }
    }

    // The validation above needs no bank access. Only the write and the total check run inside the
    // transaction, and any throw from here on skips commit().
    store::Transaction transaction(bank);
    requireRecord(bank);
    bank.execute(QStringLiteral("UPDATE paper SET \"%1\"=?1 WHERE ").arg(key) + kFirstRecord,
                 {stored});
    if (ConfigurationRecord::countColumns().mid(0, 4).contains(key)) {
        // The paper as a whole must stay possible: at least one question and no more than the
        // paper holds.
        paper::PerType counts{};
        bool readable = true;
        for (int t = 0; t < 4; ++t) {
            const QString& c = ConfigurationRecord::countColumns().at(t);
            const QVariant v = bank.scalar(
                QStringLiteral("SELECT \"%1\" FROM paper WHERE ").arg(c) + kFirstRecord);
            readable = readable && ConfigurationRecord::problem(c, v).isEmpty();
            counts[t] = ConfigurationRecord::number(v);
        }
        // When any count column holds a value that problem() rejects, the total checks are skipped
        // and the single change is committed.
        if (readable) {
            if (const auto total = paper::checkPaperTotal(counts); !total)
                throw store::StoreError(base::Error::Kind::BadInput,
                                        total.error().message + QStringLiteral("。"));
            if (counts[0] + counts[1] + counts[2] + counts[3] < 1)
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("每卷的试题数 SCNo + SMNo + SJNo + STNo 共 0 题，"
                                   "至少应有 1 题。"));
        }
    }
    transaction.commit();
}

void setStartPassword(store::Connection& bank, const QString& password)
{
    store::Transaction transaction(bank);
    requireRecord(bank);
    bank.execute(QStringLiteral("UPDATE paper SET mima=?1 WHERE ") + kFirstRecord,
                 {store::PasswordHash::hash(password)});
    transaction.commit();
}

} // namespace ConfigEditor
