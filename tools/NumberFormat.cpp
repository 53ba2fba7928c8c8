/*
 * Renders a numeric cell value as text the way a spreadsheet format code would show it. shown()
 * splits the code into sections, picks one by the value's sign and tokenizes it into literal text
 * and format letters. It then routes to general() for General, text-only and unsupported codes, to
 * shownDate() when a date or time letter appears, and to shownNumber() otherwise. builtInCode()
 * supplies the codes behind the built-in format numbers.
 */
#include "NumberFormat.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// A format code section split into literal text and format letters: letters outside quotes,
// brackets and escapes are kept in `pattern`, each literal as a quoted run.
struct Token
{
    enum Kind { Literal, Code, Elapsed } kind; // Elapsed: [h], [m] or [s], text "h", "m", "s"
    QString text;
};

QList<Token> tokenize(const QString& section)
{
    QList<Token> tokens;
    // Adjacent literal pieces merge into one token, and so do adjacent format letters below. So
    // #,##0" pts" becomes a Code token #,##0 followed by a Literal " pts".
    auto literal = [&tokens](const QString& text) {
        if (!tokens.isEmpty() && tokens.back().kind == Token::Literal)
            tokens.back().text += text;
        else
            tokens.append({Token::Literal, text});
    };
    auto code = [&tokens](QChar c) {
        if (!tokens.isEmpty() && tokens.back().kind == Token::Code)
            tokens.back().text += c;
        else
            tokens.append({Token::Code, QString(c)});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            literal(section.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                literal(QString(section[++i]));
        } else if (c == QLatin1Char('_')) {
            ++i; // space as wide as the next character
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            ++i; // fill character: nothing in text
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i + 1);
            // Example: [hh] keeps an Elapsed "h", while [Red] or [>100] is skipped entirely, so
            // those parts show nothing.
            const QString inner = section.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Elapsed hours/minutes/seconds stay format letters; colours, conditions and locales
            // do not show.
            if (!inner.isEmpty() && inner.count(inner[0]) == inner.size() &&
                QStringLiteral("hms").contains(inner[0]))
                tokens.append({Token::Elapsed, QString(inner[0])});
            i = end < 0 ? section.size() : end;
        } else if (QStringLiteral("0#?.,%@eEyYmMdDhHsSaApP/").contains(c)) {
            code(c);
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

// Sections of a code split at semicolons outside quotes and escapes.
QStringList sections(const QString& code)
{
    QStringList result;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // Quotes toggle before the escape test. A backslash inside quotes therefore stays plain
        // text, while a backslash before ; outside quotes keeps the two characters together so
        // they do not split.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < code.size()) {
            current += c;
            current += code[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            result << current;
            current.clear();
        } else {
            current += c;
        }
    }
    result << current;
    return result;
}

bool isDateCode(const QList<Token>& tokens)
{
    for (const Token& t : tokens) {
        // An Elapsed bracket alone makes a date code. Scientific E is not a date letter, so
        // 0.00E+00 stays numeric.
        if (t.kind == Token::Elapsed)
            return true;
        if (t.kind != Token::Code)
            continue;
        for (const QChar c : t.text)
            if (QStringLiteral("yYmMdDhHsS").contains(c))
                return true;
    }
    return false;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Example: "1234567" has n = 7. Commas go before positions 1 and 4, where 6 and 3 digits
        // remain, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// A numeric section: literal text around one run of digit placeholders.
QString shownNumber(double value, const QList<Token>& tokens, bool negativeSign)
{
    QString codes;
    for (const Token& t : tokens)
        if (t.kind == Token::Code)
            codes += t.text;
    if (codes.contains(QLatin1Char('E'), Qt::CaseInsensitive) || codes.contains(QLatin1Char('/')) ||
        codes.contains(QLatin1Char('?')))
        return {}; // scientific and fractions: shown as General by the caller
    // Each percent sign multiplies the value by 100, so 0%% scales it by 10,000.
    const int percent = int(codes.count(QLatin1Char('%')));
    const qsizetype point = codes.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? codes : codes.left(point);
    const QString fractionPart = point < 0 ? QString() : codes.mid(point + 1);
    // Example: #,##0.00 gives integer part #,##0 and fraction 00, which means at least one integer
    // digit and exactly two decimals. 0.0# allows one or two decimals.
    const int minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    const int minDecimals = int(fractionPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fractionPart.count(QLatin1Char('#')));
    // A comma between placeholders groups thousands; commas after the last one scale by 1000.
    const qsizetype lastPlaceholder = integerPart.lastIndexOf(QRegularExpression("[0#]"));
    const bool grouping =
        integerPart.left(lastPlaceholder < 0 ? 0 : lastPlaceholder).contains(QLatin1Char(','));
    // Scaling is looked for only when there is no decimal point. In 0,, the last placeholder is at
    // index 0 with two commas after it, so the value is divided by 1,000,000.
    int scale = 0;
    if (point < 0)
        for (qsizetype i = integerPart.size() - 1; i > lastPlaceholder; --i)
            scale += integerPart[i] == QLatin1Char(',') ? 1 : 0;

    double v = std::fabs(value) * std::pow(100.0, percent) / std::pow(1000.0, scale);
    // The value is rounded to the most decimals allowed, then trailing zeros are cut back to the
    // minimum: 1.50 under 0.0# becomes 1.5, while 1.25 stays 1.25.
    QString digits = QString::number(v, 'f', maxDecimals);
    QString integer = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With no 0 in the integer part, a zero integer disappears, so 0.5 under #.## shows .5.
    if (integer == QLatin1String("0") && minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (grouping)
        integer = groupThousands(integer);
    QString number = integer;
    if (point >= 0)
        number += QLatin1Char('.') + fraction;
    // A value that rounds to all zeros gets no minus: -0.004 under 0.00 shows 0.00.
    const bool shownAsZero = !number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negativeSign && value < 0 && !shownAsZero)
        number.prepend(QLatin1Char('-'));

    // The number stands where the placeholders are; percent signs and literals where they are.
    QString out;
    bool numberPlaced = false;
    // The whole number replaces the first placeholder letter; later placeholders, commas and
    // points print nothing. So 0.0% with 0.25 gives 25.0%, and (#,##0) wraps the number in literal
    // brackets.
    for (const Token& t : tokens) {
        if (t.kind == Token::Literal) {
            out += t.text;
            continue;
        }
        for (const QChar c : t.text) {
            if (c == QLatin1Char('%')) {
                out += c;
            } else if (c == QLatin1Char('@')) {
                continue;
            } else if (!numberPlaced) {
                out += number;
                numberPlaced = true;
            }
        }
    }
    return out;
}

// Zero-pads to width digits: pad(7, 2) is "07", and a width of 0 adds nothing.
QString pad(int n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString shownDate(double value, const QList<Token>& tokens, bool date1904)
{
    // Split the code letters into runs of one letter each (yyyy, mm, d, hh, ...).
    struct Part
    {
        QString text;
        bool literal;
    };
    QList<Part> parts;
    int fractionDigits = 0;
    bool twelveHour = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Literal) {
            parts.append({t.text, true});
            continue;
        }
        if (t.kind == Token::Elapsed) {
            parts.append({QLatin1Char('[') + t.text + QLatin1Char(']'), false});
            continue;
        }
        // Each Code run is cut into runs of one letter with case folded, so yyyy/m/d gives yyyy,
        // /, m, /, d. Non-date characters stay literal and keep their case.
        for (qsizetype i = 0; i < t.text.size();) {
            const QString rest = t.text.mid(i);
            // AM/PM and A/P are taken whole, before letter runs are split. They switch every hour
            // part of the section to the twelve-hour clock, including hour parts that come before
            // them.
            if (rest.startsWith(QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
                parts.append({QStringLiteral("AM/PM"), false});
                twelveHour = true;
                i += 5;
                continue;
            }
            if (rest.startsWith(QLatin1String("A/P"), Qt::CaseInsensitive)) {
                parts.append({QStringLiteral("A/P"), false});
                twelveHour = true;
                i += 3;
                continue;
            }
            const QChar c = t.text[i].toLower();
            qsizetype j = i;
            while (j < t.text.size() && t.text[j].toLower() == c)
                ++j;
            QString run = t.text.mid(i, j - i).toLower();
            // A point right after a seconds run starts fractional seconds, so mm:ss.0 gives one
            // fraction digit. A point anywhere else is literal text.
            if (c == QLatin1Char('.') && !parts.isEmpty() && parts.back().text.startsWith('s')) {
                qsizetype k = j;
                while (k < t.text.size() && t.text[k] == QLatin1Char('0'))
                    ++k;
                fractionDigits = int(k - j);
                parts.append({QStringLiteral(".") + t.text.mid(j, k - j), false});
                i = k;
                continue;
            }
            const bool letter = QStringLiteral("ymdhs").contains(c);
            parts.append({letter ? run : t.text.mid(i, j - i), !letter});
            i = j;
        }
    }

    // Whole days count from the base day, and the fraction is the time of day: 1.5 is the day
    // after the base day at 12:00:00.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double unit = std::pow(10.0, fractionDigits);
    // The whole value is rounded to units of the shown second fraction first, so carries ripple
    // up. For example, 86399.7 seconds with no fraction digits becomes 86400 units: the next day
    // at 0:00:00, not 23:59:59.
    const double totalUnits = std::round(value * 86400.0 * unit);
    const qint64 days = qint64(std::floor(totalUnits / (86400.0 * unit)));
    const double dayUnits = totalUnits - double(days) * 86400.0 * unit;
    const qint64 seconds = qint64(std::floor(dayUnits / unit));
    const qint64 fraction = qint64(dayUnits - double(seconds) * unit);
    const QDate date = base.addDays(days);
    const int hour = int(seconds / 3600);
    const int minute = int(seconds / 60 % 60);
    const int second = int(seconds % 60);
    // English names, indexed by month - 1 and by Qt's dayOfWeek() - 1, where Monday is 1.
    static const QStringList months{"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
    static const QStringList weekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};

    QString out;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        if (part.literal) {
            out += part.text;
            continue;
        }
        const QString& r = part.text;
        const int n = int(r.size());
        // Finds the nearest non-literal part before or after, skipping literals such as ':'. [h]
        // counts as h, so in [h]:mm the mm shows minutes.
        auto nearLetter = [&](qsizetype from, int step) -> QChar {
            for (qsizetype q = from + step; q >= 0 && q < parts.size(); q += step)
                if (!parts[q].literal)
                    return parts[q].text == QLatin1String("[h]") ? QLatin1Char('h')
                                                                 : parts[q].text[0];
            return {};
        };
        switch (r[0].unicode()) {
        case 'y':
            // One or two y's give the last two digits of the year, zero-padded; three or more give
            // the full year.
            out += n <= 2 ? pad(date.year() % 100, 2) : QString::number(date.year());
            break;
        case 'm': {
            // Minutes right after hours or right before seconds, else the month.
            const bool minutes = n <= 2 && (nearLetter(p, -1) == QLatin1Char('h') ||
                                            nearLetter(p, 1) == QLatin1Char('s'));
            // Example: in h:mm and mm:ss the mm is minutes, and in yyyy/m/d the m is the month.
            // mmm and longer are always month names, and mmmmm shows the first letter of the name.
            if (minutes)
                out += n == 1 ? QString::number(minute) : pad(minute, 2);
            else if (n <= 2)
                out += n == 1 ? QString::number(date.month()) : pad(date.month(), 2);
            else if (n == 3)
                out += months[date.month() - 1].left(3);
            else if (n == 4)
                out += months[date.month() - 1];
            else
                out += months[date.month() - 1].left(1);
            break;
        }
        case 'd':
            if (n <= 2)
                out += n == 1 ? QString::number(date.day()) : pad(date.day(), 2);
            else
                out += n == 3 ? weekdays[date.dayOfWeek() - 1].left(3)
                              : weekdays[date.dayOfWeek() - 1];
            break;
        case 'h': {
            int h = hour;
            // Twelve-hour display maps 0 and 12 to 12, so hour 13 shows 1 and hour 0 shows 12.
            if (twelveHour)
                h = hour % 12 == 0 ? 12 : hour % 12;
            out += n == 1 ? QString::number(h) : pad(h, 2);
            break;
        }
        case '[': { // elapsed hours, minutes or seconds
            // Elapsed counts include whole days: 1.25 under [h]:mm:ss gives 30 hours, followed by
            // 00:00.
            const qint64 elapsed = days * 86400 + seconds;
            out += QString::number(r == QLatin1String("[h]")   ? elapsed / 3600
                                   : r == QLatin1String("[m]") ? elapsed / 60
                                                               : elapsed);
            break;
        }
        case 's':
            out += n == 1 ? QString::number(second) : pad(second, 2);
            break;
        case '.':
            // The fraction is the rounded remainder in units of 10^-fractionDigits second,
            // zero-padded: 2.5 seconds under ss.0 shows 02.5.
            out += QLatin1Char('.') + pad(int(fraction), fractionDigits);
            break;
        case 'A':
            if (r == QLatin1String("AM/PM"))
                out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            else
                out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
            break;
        default:
            out += r;
        }
    }
    return out;
}

} // namespace

// Returns an empty string for ids with no built-in code here, and shown() treats an empty code
// like General.
QString NumberFormat::builtInCode(int id)
{
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 12:
        return QStringLiteral("# ?/?");
    case 13:
        return QStringLiteral("# ?\?/??");
    // The short date as a Chinese system shows it.
    case 14:
        return QStringLiteral("yyyy/m/d");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("yyyy/m/d h:mm");
    case 37:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
        return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
        return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    case 49:
        return QStringLiteral("@");
    default:
        return {};
    }
}

QString NumberFormat::general(double value)
{
    // Infinity and NaN have no spreadsheet form, so they show as #NUM!.
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits are used, so 0.1 + 0.2 shows 0.3 rather than its binary tail.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // 1e+20 as spreadsheets write it: 1E+20.
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const QChar sign = exponent[0];
    exponent = exponent.mid(1);
    while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
        exponent = exponent.mid(1);
    return mantissa + QLatin1Char('E') + sign + exponent;
}

QString NumberFormat::shown(double value, const QString& code, bool date1904)
{
    // An empty code counts as General, which covers ids that builtInCode() does not know.
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return general(value);
    QStringList parts = sections(code);
    // Sections: positive (and zero); negative; zero. The negative section shows no minus sign
    // of its own: it writes what it wants.
    QString section = parts[0];
    bool negativeSign = true;
    // Example: #,##0 ;(#,##0) with -5 uses the second section and shows (5). A single-section code
    // shows -5 through the first section with a minus. Zero uses the first section unless a
    // non-empty third one exists.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        section = parts[1];
        negativeSign = false;
    } else if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty()) {
        section = parts[2];
    }
    const QList<Token> tokens = tokenize(section);
    bool hasPlaceholder = false;
    for (const Token& t : tokens)
        if (t.kind != Token::Literal)
            hasPlaceholder = true;
    if (section.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ||
        section.contains(QLatin1String("General"), Qt::CaseInsensitive))
        return general(value);
    // A section made only of text shows that text, so 0;-0;"none" shows none for zero.
    if (!hasPlaceholder) {
        QString literal;
        for (const Token& t : tokens)
            literal += t.text;
        return literal;
    }
    if (isDateCode(tokens)) {
        if (value < 0 || value > 2958465)
            return general(value); // out of the calendar a sheet knows
        return shownDate(value, tokens, date1904);
    }
    QString codes;
    for (const Token& t : tokens)
        if (t.kind == Token::Code)
            codes += t.text;
    if (codes == QLatin1String("@"))
        return general(value);
    const QString number = shownNumber(value, tokens, negativeSign);
    return number.isEmpty() ? general(value) : number;
}
