// Question files as a teacher's spreadsheet program writes and shows them. LibreOffice Calc
// (headless, own profile) makes the workbooks and is the reference: every file either imports as
// exactly what Calc shows (its own CSV conversion, cells as shown) or is refused naming the row,
// with the bank's file unchanged byte for byte.
#include "BankBuilder.h"
#include "BankTool.h"
#include "CalcConverter.h"
#include "CsvFile.h"
#include "QuestionRows.h"
#include "QuestionTransfer.h"
#include "ToolIo.h"
#include "paper/AnswerKeys.h"
#include "paper/TextLimits.h"
#include "store/BankSchema.h"
#include "store/BankWriter.h"
#include "store/Connection.h"
#include "store/SharedState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unzip.h>
#include <zip.h>

namespace {

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

Outcome runTool(const QStringList& args)
{
    const QProcessEnvironment env;
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    ToolIo io{env, out, err, [](const QString&) { return QString(); }};
    o.status = BankTool::run(args, io);
    out.flush();
    err.flush();
    return o;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every question of a bank as its export row (type name, section, content, key, A..E), in id order.
QList<QStringList> bankRows(const QString& dir)
{
    store::Connection c(store::BankSchema::filePath(dir), store::Settings::defaultDbPassword());
    QList<QStringList> rows;
    for (const QuestionTransfer::BankRow& row : QuestionTransfer::bankRows(c))
        rows << row.cells;
    return rows;
}

// What Calc shows of a question sheet, as the rows the bank should hold: the rows below the
// header, blank type cells under a merged type filled from above, the key in the bank's form,
// sorted by type as the bank numbers them.
QList<QStringList> shownQuestions(const QString& calcCsv)
{
    const SheetRows shown = CsvFile::parse(QString::fromUtf8(fileBytes(calcCsv)), calcCsv);
    QList<QStringList> rows;
    bool below = false;
    QString type;
    for (const SheetRow& r : shown) {
        if (!below) {
            below = r.cells.value(0) == QStringLiteral("题型");
            continue;
        }
        QStringList cells = r.cells;
        while (cells.size() < 9)
            cells << QString();
        if (!cells[0].isEmpty())
            type = cells[0];
        cells[0] = type;
        const paper::QuestionType t = *QuestionRows::typeOf(type);
        cells[0] = QuestionRows::typeName(t);
        cells[3] = paper::normalKey(t, cells[3]).value_or(QStringLiteral("?"));
        rows << cells.mid(0, 9);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return *QuestionRows::typeOf(a[0]) < *QuestionRows::typeOf(b[0]);
    });
    return rows;
}

// Rewrites one part of a zip archive (the workbook list of a Calc-made file, to hide a sheet).
bool rewritePart(const QString& path, const char* part,
                 const std::function<QByteArray(QByteArray)>& change)
{
    QList<std::pair<QByteArray, QByteArray>> parts;
    unzFile in = unzOpen64(QFile::encodeName(path).constData());
    if (!in)
        return false;
    for (int r = unzGoToFirstFile(in); r == UNZ_OK; r = unzGoToNextFile(in)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        unzOpenCurrentFile(in);
        QByteArray data(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        unzReadCurrentFile(in, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(in);
        parts.append({QByteArray(name), qstrcmp(name, part) == 0 ? change(data) : data});
    }
    unzClose(in);
    zipFile out = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto& [name, data] : parts) {
        zipOpenNewFileInZip(out, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(out, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(out);
    }
    return zipClose(out, nullptr) == ZIP_OK;
}

} // namespace

class TestSpreadsheetFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CalcConverter m_calc;
    int m_made = 0;

    QString folder(const QString& name)
    {
        const QString path = m_dir.filePath(name + QString::number(++m_made));
        QDir().mkpath(path);
        return path;
    }

    QString bank(const QString& name)
    {
        const QString dir = folder(name);
        BankBuilder b;
        b.questions(1, 2).questions(2, 1).questions(3, 1).questions(4, 1);
        b.build(dir);
        return dir;
    }

    // Calc's CSV of one sheet of a workbook (cells as shown).
    QString calcCsv(const QString& workbook, int sheet)
    {
        const QString out = folder(QStringLiteral("calc-csv"));
        const QString csv = m_calc.csvOfSheet(workbook, sheet, out);
        if (csv.isEmpty())
            qWarning("%s", qPrintable(m_calc.error()));
        return csv;
    }

private slots:
    // A teacher's workbook: a hidden first sheet, a merged title row above the header, 题型
    // merged over three rows, fixed decimals, percent, thousands, dates in two forms, a time,
    // a number stored as text, a literal "_x0009_", a cell with a line break, TRUE/FALSE keys.
    // Another typed into a CSV that Calc opened: 1/2 (a date to Calc), 50%, 0.50, TRUE.
    void importsWhatCalcShows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("sheet");
        QTest::newRow("teacher's workbook") << QFINDTESTDATA("teacher.fods") << 2;
        QTest::newRow("typed in Calc") << QStringLiteral("typed.csv") << 1;
    }
    void importsWhatCalcShows()
    {
        QFETCH(QString, source);
        QFETCH(int, sheet);
        const QString made = folder(QStringLiteral("made"));
        QString workbook;
        if (source.endsWith(QLatin1String(".csv"))) {
            const QString csv = QDir(made).filePath(source);
            writeFile(csv, "题型,章节,题目,答案,A,B,C,D,E\n"
                           "填空,第1章,二分之一写作____,1/2\n"
                           "填空,第1章,一半是____,50%\n"
                           "填空,第1章,一半的小数是____,0.50\n"
                           "判断,第2章,水在零度结冰。,TRUE\n"
                           "单选,第3章,约等于？,A,3.14,1949-10-01,12:30,-7\n");
            workbook = m_calc.workbookOfCsv(csv, made);
        } else {
            workbook = m_calc.convert(source, QStringLiteral("xlsx"), made);
            // Calc keeps the first sheet visible in a file it makes from flat XML; hide it as a
            // teacher would.
            QVERIFY(rewritePart(workbook, "xl/workbook.xml", [](QByteArray xml) {
                return xml.replace(R"(name="说明" sheetId="1" state="visible")",
                                   R"(name="说明" sheetId="1" state="hidden")");
            }));
        }
        QVERIFY2(!workbook.isEmpty(), qPrintable(m_calc.error()));
        const QString shown = calcCsv(workbook, sheet);
        QVERIFY(!shown.isEmpty());

        const QString dir = bank(QStringLiteral("shows"));
        const Outcome o = runTool({"questions", "import", dir, workbook, "--replace"});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        const QList<QStringList> expected = shownQuestions(shown);
        QVERIFY(expected.size() >= 5);
        QCOMPARE(bankRows(dir), expected);
    }

    // Files that cannot be read as the teacher meant them: refused with the row as Calc counts
    // it, and the bank's file keeps every byte.
    void refusedNamingTheRow_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        const QByteArray header = "题型,章节,题目,答案,A,B,C,D,E\r\n";
        QTest::newRow("stray quote")
            << header + "单选,第1章,\"两行\n的题目\",A,甲,乙\n"
                        "填空,第四章,\"引号开头却没有结束的题目____,答案甲,,,,,\n"
                        "单选,第1章,\"CPU 是？\",B,运算器,中央处理器\n"
                        "判断,第2章,对吗,Y\n"
            << "第 3 行 C 列：以引号开始的字段没有正确结束";
        QTest::newRow("quote never closed") << header + "填空,c,\"没有结束,答案\n"
                                            << "第 2 行 C 列：以引号开始的字段没有结束引号";
        QTest::newRow("semicolons") << QByteArray("题型;章节;题目;答案;A\n单选;c;q;A;x\n")
                                    << "第 1 行的各列用分号分隔；分隔符应为逗号";
        QTest::newRow("tabs") << QByteArray("\n题型\t章节\t题目\t答案\n判断\tc\tq\tY\n")
                              << "第 2 行的各列用制表符分隔；分隔符应为逗号";
        QTest::newRow("tabs, no header") << QByteArray("单选\tc\tq\tA\tx\n判断\tc\tq\tY\n")
                                         << "第 1 行的各列用制表符分隔；分隔符应为逗号";
        QTest::newRow("rows after a multi-line cell")
            << header + "填空,c,\"第一行\n第二行\n第三行\",甲\n判断,c,q,是\n"
            << "第 3 行：判断题的答案应为";
        QTest::newRow("text too long") << header + "填空,c,q,甲\n填空,c," +
                                              QByteArray(paper::kMaxTextLength + 1, 'x') + ",乙\n"
                                       << "第 3 行：C 列（题目）有 32768 个字符，最多 32767 个";
        QByteArray many = header;
        for (int i = 0; i < 9999; ++i)
            many += "单选,c,q,A,甲,乙\n";
        QTest::newRow("over 9,999 of a type")
            << many << "导入后单选题会有 10001 道，超过了 9999 道";
    }
    void refusedNamingTheRow()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        const QString dir = bank(QStringLiteral("refused"));
        const QString file = QDir(dir).filePath(QStringLiteral("q.csv"));
        writeFile(file, csv);
        const QByteArray before = fileBytes(store::BankSchema::filePath(dir));
        const Outcome o = runTool({"questions", "import", dir, file});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QCOMPARE(o.out, QString());
        QVERIFY(fileBytes(store::BankSchema::filePath(dir)) == before);
    }

    // Hundreds of bad rows: the first 20 and the count, not a flood.
    void problemListIsCapped()
    {
        const QString dir = bank(QStringLiteral("capped"));
        const QString file = QDir(dir).filePath(QStringLiteral("bad.csv"));
        QByteArray csv = "题型,章节,题目,答案\n";
        for (int i = 0; i < 300; ++i)
            csv += "单选,c,q,Z\n";
        writeFile(file, csv);
        const Outcome o = runTool({"questions", "import", dir, file});
        QCOMPARE(o.status, 1);
        const QStringList lines = o.err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 22);
        QVERIFY(lines[1].startsWith(QStringLiteral("第 2 行：")));
        QVERIFY(lines[20].startsWith(QStringLiteral("第 21 行：")));
        QCOMPARE(lines[21], QStringLiteral("…共 300 处问题"));
    }

    // A bank with what a cell makes hard: line breaks (LF, CR LF, CR), tabs, text that looks like
    // a workbook escape, formulas, a leading minus, and a cell of the longest allowed length.
    // Its XLSX export opens in Calc as the bank; its CSV export too; both import back unchanged.
    void exportOpensInCalcAndImportsBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << QStringLiteral("out.xlsx");
        QTest::newRow("csv") << QStringLiteral("out.csv");
    }
    void exportOpensInCalcAndImportsBack()
    {
        QFETCH(QString, file);
        const QString dir = folder(QStringLiteral("hard"));
        BankBuilder b;
        b.question(1, 1, "B", "含\r\n回车换行与\r单独回车", {"=1+1", "-5", "@提及", "+86", ""});
        b.question(1, 2, "A", "制表\t符", {"_x0009_ 字面", "_x005F_x0041_", "x_x000D_y", "甲", ""});
        b.question(3, 1, "N", "\"引号\",逗号", {});
        b.question(4, 1, "答案", QString(paper::kMaxTextLength, QChar(u'长')), {});
        // (Calc's CSV writer breaks a very long cell that holds a line break into several lines,
        // so the longest cells hold none.)
        b.question(4, 2, QString(paper::kMaxTextLength, QChar(u'k')), "题\r\n第二行", {});
        b.build(dir);
        const QList<QStringList> rows = bankRows(dir);

        const QString exported = QDir(folder(QStringLiteral("export"))).filePath(file);
        const Outcome e = runTool({"questions", "export", dir, exported});
        QVERIFY2(e.status == 0, qPrintable(e.err));

        const QString shown = file.endsWith(QLatin1String(".csv"))
                                  ? m_calc.csvAsShown(exported, folder(QStringLiteral("opened")))
                                  : calcCsv(exported, 1);
        QVERIFY2(!shown.isEmpty(), qPrintable(m_calc.error()));
        const SheetRows calcRows = CsvFile::parse(QString::fromUtf8(fileBytes(shown)), shown);
        QCOMPARE(calcRows.size(), rows.size() + 1);
        for (int i = 0; i < rows.size(); ++i) {
            QStringList cells = calcRows[i + 1].cells;
            while (cells.size() < 9)
                cells << QString();
            // Calc writes a line break in a cell as LF.
            QStringList expected = rows[i];
            expected.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
            expected.replaceInStrings(QStringLiteral("\r"), QStringLiteral("\n"));
            for (int c = 0; c < 9; ++c)
                QVERIFY2(cells[c] == expected[c],
                         qPrintable(QStringLiteral("row %1 column %2: %3 against %4")
                                        .arg(i + 2)
                                        .arg(c + 1)
                                        .arg(cells[c].right(20).toHtmlEscaped(),
                                             expected[c].right(20).toHtmlEscaped())));
        }

        const QString again = bank(QStringLiteral("again"));
        const Outcome i = runTool({"questions", "import", again, exported, "--replace"});
        QVERIFY2(i.status == 0, qPrintable(i.err));
        QCOMPARE(bankRows(again), rows);
    }

    // A workbook whose shared strings inflate to far more than any question file: one message,
    // exit 1, under a memory limit that the inflated part would break.
    void zipBombIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
        zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        QVERIFY(zf);
        auto add = [&](const char* name, const QList<std::pair<QByteArray, int>>& pieces) {
            zipOpenNewFileInZip64(zf, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_BEST_SPEED, 1);
            for (const auto& [data, repeat] : pieces)
                for (int i = 0; i < repeat; ++i)
                    zipWriteInFileInZip(zf, data.constData(), unsigned(data.size()));
            zipCloseFileInZip(zf);
        };
        add("xl/workbook.xml",
            {{R"(<workbook xmlns:r="r"><sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)",
              1}});
        // 300 MB of one letter in one shared string: a few hundred kilobytes packed.
        add("xl/sharedStrings.xml", {{"<sst><si><t>", 1}, {QByteArray(1 << 20, 'A'), 300}});
        QVERIFY(zipClose(zf, nullptr) == ZIP_OK);

        const QString dir = bank(QStringLiteral("bomb"));
        const QByteArray before = fileBytes(store::BankSchema::filePath(dir));
        QProcess tool;
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves terabytes of address space: no virtual memory limit there.
        const QString limit = QStringLiteral("exec \"$0\" \"$@\"");
#else
        const QString limit = QStringLiteral("ulimit -v 1200000; exec \"$0\" \"$@\"");
#endif
        tool.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"), limit, QStringLiteral(ORLIVANE_BANK_TOOL),
                    QStringLiteral("questions"), QStringLiteral("import"), dir, path});
        QVERIFY(tool.waitForFinished(120000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("解压后过大")), qPrintable(err));
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(fileBytes(store::BankSchema::filePath(dir)) == before);
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetFiles)
#include "tst_spreadsheetfiles.moc"
