/*
 * Validates the single paper-settings record and reads it into PaperConfig. problem sorts a column
 * into text, number or yes/no and returns a message for a bad value; read checks every listed
 * column before converting anything, then has checkPaperTotal judge the four question counts.
 * rereadCounts refreshes only the single-choice, multiple-choice and true/false counts of a config
 * already read.
 */
#include "ConfigurationRecord.h"

#include "Recordset.h"
#include "SharedState.h"
#include "StoreError.h"
#include "paper/PaperTotal.h"

#include <limits>
#include <optional>

namespace store {

namespace {

// Parses the value's trimmed text; empty text, "3.5" or "40000" gives nullopt because only
// integers that fit qint16 are accepted.
std::optional<qint16> asNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(n);
}

// A yes/no column holds 0 or 1 as written by the program, -1 as Access stores true, or the texts
// true and false in any letter case.
std::optional<bool> asYesNo(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("1") || text == QLatin1String("-1") ||
        text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

void check(const Recordset& paper, const QString& bankPath, const QString& column)
{
    // problem is empty for a valid value or for a column in none of the lists, so only a real
    // problem throws.
    const QString why = ConfigurationRecord::problem(column, paper.value(column));
    if (!why.isEmpty())
        throw StoreError(ConfigurationRecord::message(bankPath, why));
}

} // namespace

const QStringList& ConfigurationRecord::numberColumns()
{
    static const QStringList c{"SCNo", "SMNo", "SJNo", "STNo", "ZNo",
                               "SCfs", "SMfs", "SJfs", "STfs", "JSsj"};
    return c;
}

const QStringList& ConfigurationRecord::countColumns()
{
    static const QStringList c{"SCNo", "SMNo", "SJNo", "STNo", "ZNo"};
    return c;
}

const QStringList& ConfigurationRecord::yesNoColumns()
{
    static const QStringList c{"ZFjs", "LxKs", "KeyDisp"};
    return c;
}

const QStringList& ConfigurationRecord::textColumns()
{
    static const QStringList c{"Biaoti", "mima"};
    return c;
}

QString ConfigurationRecord::problem(const QString& column, const QVariant& value)
{
    // Text columns are checked only for NULL; a column in none of the lists has no rule at all.
    const bool isNumber = numberColumns().contains(column);
    const bool isYesNo = yesNoColumns().contains(column);
    if (!isNumber && !isYesNo && !textColumns().contains(column))
        return {};
    if (value.isNull())
        return QStringLiteral("“%1”为空值（NULL）").arg(column);
    if (isYesNo && !asYesNo(value))
        return QStringLiteral("“%1”的值“%2”不是是否值（应为 0、1、true 或 false）")
            .arg(column, value.toString());
    if (isNumber) {
        const auto n = asNumber(value);
        if (!n)
            return QStringLiteral("“%1”的值“%2”不是 -32768 到 32767 之间的整数")
                .arg(column, value.toString());
        // Negative values are refused only for the counts: SMNo = -1 is reported, while SCfs = -1
        // or JSsj = -1 passes.
        if (*n < 0 && countColumns().contains(column))
            return QStringLiteral("“%1”的值“%2”小于 0").arg(column).arg(*n);
    }
    return {};
}

QString ConfigurationRecord::message(const QString& bankPath, const QString& problem)
{
    return QStringLiteral("题库文件“%1”的试卷设置记录中%2。").arg(bankPath, problem);
}

// Falls back to 0 for any value that does not parse; read calls it only after check has passed
// each of those columns.
qint16 ConfigurationRecord::number(const QVariant& value)
{
    return asNumber(value).value_or(0);
}

bool ConfigurationRecord::yesNo(const QVariant& value)
{
    return asYesNo(value).value_or(false);
}

PaperConfig ConfigurationRecord::read(const Recordset& paper, const QString& bankPath)
{
    // The counts are checked first as counts and again as numbers; the first failing column in
    // this order is the one reported.
    for (const QStringList* columns :
         {&textColumns(), &countColumns(), &numberColumns(), &yesNoColumns()})
        for (const QString& column : *columns)
            check(paper, bankPath, column);

    auto n = [&paper](const char* column) {
        return number(paper.value(QString::fromLatin1(column)));
    };
    PaperConfig c;
    c.Biaoti = paper.text(QStringLiteral("Biaoti"));
    c.SCNo = n("SCNo");
    c.SMNo = n("SMNo");
    c.SJNo = n("SJNo");
    c.STNo = n("STNo");
    c.ZNo = n("ZNo");
    c.SCfs = n("SCfs");
    c.SMfs = n("SMfs");
    c.SJfs = n("SJfs");
    c.STfs = n("STfs");
    // KeyDisp is checked above but is not stored in the config.
    c.ZFjs = yesNo(paper.value(QStringLiteral("ZFjs")));
    c.JSsj = n("JSsj");
    c.LxKs = yesNo(paper.value(QStringLiteral("LxKs")));
    c.mima = paper.text(QStringLiteral("mima"));

    // Only the four per-type counts go into the total; ZNo is not part of it.
    if (const auto total = ::paper::checkPaperTotal({c.SCNo, c.SMNo, c.SJNo, c.STNo}); !total)
        throw StoreError(message(bankPath, total.error().message));
    return c;
}

void ConfigurationRecord::rereadCounts(const Recordset& paper, const QString& bankPath,
                                       PaperConfig& config)
{
    // STNo is not read again; the value already in config goes into the total.
    for (const char* column : {"SCNo", "SMNo", "SJNo"})
        check(paper, bankPath, QString::fromLatin1(column));
    const qint16 sc = number(paper.value(QStringLiteral("SCNo")));
    const qint16 sm = number(paper.value(QStringLiteral("SMNo")));
    const qint16 sj = number(paper.value(QStringLiteral("SJNo")));
    if (const auto total = ::paper::checkPaperTotal({sc, sm, sj, config.STNo}); !total)
        throw StoreError(message(bankPath, total.error().message));
    // The config changes only after the total passes, so a failure leaves it as it was.
    config.SCNo = sc;
    config.SMNo = sm;
    config.SJNo = sj;
}

} // namespace store
