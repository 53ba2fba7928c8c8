/*
 * Runs the bank tool's commands inside this process through BankTool::run, with captured output
 * streams and scripted password answers, and then reads the bank file, result files and journals
 * directly through store connections. Most cases build a fresh bank under the shared temporary
 * folder with BankBuilder and run one or more commands. They then compare the exit status, the
 * exact Chinese messages and the table contents before and after; a refused command must leave the
 * bank as it was. A few cases run the built tool binary, or open the program's own windows through
 * TestHarness, to show that the program accepts what the tool wrote. Workbooks are written by hand
 * with minizip or inspected with the unzip command to check their parts.
 */
#include "AdminFixture.h"
#include "BankTool.h"
#include "CandidateFixture.h"
#include "CsvFile.h"
#include "QuestionTransfer.h"
#include "ToolIo.h"
#include "XlsxReader.h"
#include "paper/PaperTotal.h"
#include "paper/TextLimits.h"
#include "store/AnswerJournal.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/ResultRow.h"
#include "store/ResultsFile.h"
#include "store/SittingLock.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

// Result of one tool run: the exit status and the full text the tool wrote to each stream. The
// status starts at -1 until the run sets it.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the tool in this process; passwords it asks for come from the list, in order.
Outcome runTool(const QStringList& args, QStringList secrets = {})
{
    // An empty environment is passed, so the tool sees none of the test process's environment
    // variables.
    const QProcessEnvironment env;
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    // Each prompt takes the next entry of this by-value copy, so the list order is the prompt
    // order; the prompt text is ignored.
    ToolIo io{env, out, err, [&secrets](const QString&) { return secrets.takeFirst(); }};
    o.status = BankTool::run(args, io);
    // Flushed before returning, so everything the tool wrote is already in o.out and o.err when a
    // case compares them.
    out.flush();
    err.flush();
    return o;
}

// Every question of a bank as "id|section|content|key|A|B|C|D|E".
QStringList bankQuestions(const QString& dir)
{
    // Opens the bank with the default database password, which a built bank uses. A bank rekeyed
    // to another password cannot be read through this helper.
    store::Connection c(store::BankSchema::filePath(dir), store::Settings::defaultDbPassword());
    // Ordered by subjectid, so comparisons with kImported do not depend on the order of insertion.
    store::Statement st(c, QStringLiteral("SELECT subjectid,Section,Content,SubjectKey,selectA,"
                                          "selectB,selectC,selectD,selectE FROM subjects "
                                          "ORDER BY subjectid"));
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        // Nine cells, one per selected column; empty options show as empty fields between the
        // bars.
        for (int i = 0; i < 9; ++i)
            cells << st.column(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Reads one column of the paper table by name, quoted as an identifier; configSet uses it to
// compare the value before and after a command.
QVariant paperValue(const QString& dir, const QString& column)
{
    store::Connection c(store::BankSchema::filePath(dir), store::Settings::defaultDbPassword());
    return c.scalar(QStringLiteral("SELECT \"%1\" FROM paper").arg(column));
}

// QVERIFY returns from this void helper on failure and records the failure for the running case,
// but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Questions of all four types with texts a spreadsheet makes hard: commas, quotes, line breaks.
const char* const kQuestionsCsv =
    "题型,章节,题目,答案,A,B,C,D,E\r\n"
    "单选,第1章,\"CPU 是什么，简称？\",b,运算器,中央处理器,内存,硬盘,\r\n"
    "多选,第2章,\"哪些是\"\"输入\"\"设备？\",DA,键盘,显示器,打印机,鼠标,音箱\r\n"
    "判断,第3章,\"第一行\n第二行\",正确,,,,,\r\n"
    "3,第3章,内存断电后内容保留。,F\r\n"
    "填空,第4章,一个字节有几位？, 8 \r\n"
    "1,第1章,1 KB 等于多少字节？,D,100,512,1000,1024,\r\n";

// The six rows of kQuestionsCsv as a replacing import stores them. They are numbered per type from
// 10001, 20001, 30001 and 40001, and keep file order within a type. Answers are normalised: b
// becomes B, DA becomes AD, 正确 and F become Y and N, and the spaces around 8 are dropped. The
// short type-3 row gets empty options.
const QStringList kImported{"10001|第1章|CPU 是什么，简称？|B|运算器|中央处理器|内存|硬盘|",
                            "10002|第1章|1 KB 等于多少字节？|D|100|512|1000|1024|",
                            "20001|第2章|哪些是\"输入\"设备？|AD|键盘|显示器|打印机|鼠标|音箱",
                            "30001|第3章|第一行\n第二行|Y|||||",
                            "30002|第3章|内存断电后内容保留。|N|||||",
                            "40001|第4章|一个字节有几位？|8|||||"};

// Writes a zip archive of the given parts, as a spreadsheet program writes a workbook.
bool writeZip(const QString& path, const QList<std::pair<const char*, QByteArray>>& parts)
{
    // APPEND_STATUS_CREATE writes a new archive at the path rather than adding to an existing one.
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        // Once ok is false, short-circuiting skips every later zip call. zipClose below still
        // runs, so the handle is always closed.
        ok = ok && zipOpenNewFileInZip(zf, name, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zf, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    // The archive counts as written only when every part and the final close succeeded.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

} // namespace

// Each private slot is one Qt Test case. m_dir holds every bank and file the cases make and is
// deleted with the object, so each bank is given a name of its own.
class TestBankCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A bank holding one question of each type, as the test builder makes it.
    QString bank(const QString& name)
    {
        const QString dir = m_dir.filePath(name);
        QDir().mkpath(dir);
        BankBuilder b;
        // With questions(type, count) this gives two single-choice questions and one of each other
        // type. The appending case confirms it, because 10003 is the first new single-choice id
        // there.
        b.questions(1, 2).questions(2, 1).questions(3, 1).questions(4, 1);
        b.build(dir);
        return dir;
    }

private slots:
    void importAppendsAndNumbersEveryType()
    {
        const QString dir = bank("append");
        const QString csv = m_dir.filePath("q.csv");
        writeFile(csv, kQuestionsCsv);
        // With neither --replace nor --append, the import adds to the bank's existing questions.
        const Outcome o = runTool({"questions", "import", dir, csv});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        // The counts per type: 2 single (one named, one given as type 1), 1 multiple, 2 true/false
        // (one named, one given as type 3) and 1 fill-in.
        QCOMPARE(o.out, QString("已导入试题: 单选题 2，多选题 1，判断题 2，填空题 1\n"));
        const QStringList rows = bankQuestions(dir);
        QStringList ids;
        for (const QString& r : rows)
            ids << r.section(QLatin1Char('|'), 0, 0);
        // New questions continue each type's numbering after the bank's own. The bank held 2, 1, 1
        // and 1, so the new ids start at 10003, 20002, 30002 and 40002.
        QCOMPARE(ids, QStringList({"10001", "10002", "10003", "10004", "20001", "20002", "30001",
                                   "30002", "30003", "40001", "40002"}));
        QVERIFY(rows.contains("10004|第1章|1 KB 等于多少字节？|D|100|512|1000|1024|"));
        QVERIFY(rows.contains("40002|第4章|一个字节有几位？|8|||||"));
        store::SharedState s;
        s.settings.programDir = dir;
        store::LoadConfiguration(s);
        // LoadConfiguration reads the bank as the program does. held() counts per type: 2+2, 1+1,
        // 1+2 and 1+1 give 4, 2, 3 and 2.
        QCOMPARE(s.held(), (std::array<qint32, 4>{4, 2, 3, 2}));
    }

    // The same round trip runs through both export formats; the output file's extension chooses
    // the format.
    void exportAndImportRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("csv") << "round.csv";
        QTest::newRow("xlsx") << "round.xlsx";
    }
    void exportAndImportRoundTrip()
    {
        QFETCH(QString, file);
        const QString source = bank(QStringLiteral("source-") + file);
        const QString csv = m_dir.filePath("all.csv");
        writeFile(csv, kQuestionsCsv);
        // --replace drops the builder's questions, so the bank holds exactly the six imported
        // rows.
        QCOMPARE(runTool({"questions", "import", source, csv, "--replace"}).status, 0);
        QCOMPARE(bankQuestions(source), kImported);

        const QString exported = m_dir.filePath(file);
        const Outcome e = runTool({"questions", "export", source, exported});
        QVERIFY2(e.status == 0, qPrintable(e.err));
        // The message counts the six exported questions and quotes the output path.
        QCOMPARE(e.out, QStringLiteral("已导出 6 道试题到“%1”。\n").arg(exported));

        const QString target = bank(QStringLiteral("target-") + file);
        // Importing the export into a second fresh bank must give back identical rows. This shows
        // that export keeps commas, doubled quotes, line breaks and empty options intact.
        const Outcome i = runTool({"questions", "import", target, exported, "--replace"});
        QVERIFY2(i.status == 0, qPrintable(i.err));
        QCOMPARE(bankQuestions(target), kImported);

        // An exported workbook keeps its sheet under the usual part name, checked through the
        // unzip tool's listing.
        if (file.endsWith(".xlsx")) {
            QProcess unzip;
            unzip.start("unzip", {"-l", exported});
            QVERIFY(unzip.waitForFinished(30000));
            QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput())
                        .contains("xl/worksheets/sheet1.xml"));
        }
    }

    // A workbook as other spreadsheet programs write it: the sheet named in the workbook's
    // relationships, inline strings, shared strings with rich-text runs and phonetic hints,
    // numbers, cells left out of a row.
    void xlsxWithInlineStringsAndNumbers()
    {
        const QString path = m_dir.filePath("own.xlsx");
        // The workbook reaches its sheet only through relationship rId3, whose target is
        // worksheets/data.xml. The archive holds no sheet1.xml, so the reader has to follow the
        // relationship.
        const QByteArray workbook =
            R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="题库" sheetId="7" r:id="rId3"/></sheets></workbook>)";
        const QByteArray rels =
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="x" Target="styles.xml"/><Relationship Id="rId3" Type="y" Target="worksheets/data.xml"/></Relationships>)";
        // Shared string 1 is split into two runs and carries a phonetic hint. The expected option
        // text joins the runs and drops the hint.
        const QByteArray shared =
            R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>第1章</t></si><si><r><t>中央</t></r><r><rPr><b/></rPr><t>处理器</t></r><rPh><t>ちゅうおう</t></rPh></si></sst>)";
        // Row 2 is absent. Row 3 gives its type as the number 1 and mixes shared, inline and str
        // cells. Row 4 leaves out B4 and writes the answer 8 as a number.
        const QByteArray sheet =
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
            R"(<row r="1"><c r="A1" t="inlineStr"><is><t>题型</t></is></c><c r="B1" t="inlineStr"><is><t>章节</t></is></c><c r="C1" t="inlineStr"><is><t>题目</t></is></c><c r="D1" t="inlineStr"><is><t>答案</t></is></c></row>)"
            R"(<row r="3"><c r="A3"><v>1</v></c><c r="B3" t="s"><v>0</v></c><c r="C3" t="inlineStr"><is><t>CPU 是？</t></is></c><c r="D3" t="str"><v>B</v></c><c r="E3" t="inlineStr"><is><t>内存</t></is></c><c r="F3" t="s"><v>1</v></c></row>)"
            R"(<row r="4"><c r="A4"><v>4</v></c><c r="C4" t="inlineStr"><is><t>一个字节几位？</t></is></c><c r="D4"><v>8</v></c></row>)"
            R"(</sheetData></worksheet>)";
        QVERIFY(writeZip(path, {{"xl/workbook.xml", workbook},
                                {"xl/_rels/workbook.xml.rels", rels},
                                {"xl/sharedStrings.xml", shared},
                                {"xl/worksheets/data.xml", sheet}}));
        const QString dir = bank("own-xlsx");
        const Outcome o = runTool({"questions", "import", dir, path, "--replace"});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        // The left-out B4 gives an empty section. E3 and F3 become options A and B, and the
        // numeric answer 8 is read as text.
        QCOMPARE(bankQuestions(dir), QStringList({"10001|第1章|CPU 是？|B|内存|中央处理器|||",
                                                  "40001||一个字节几位？|8|||||"}));

        // A file that is no workbook is refused with its name, and nothing changes.
        const QString broken = m_dir.filePath("broken.xlsx");
        // The file starts with PK like a zip archive but is not one. The error quotes the file's
        // path, and status 1 means refusal.
        writeFile(broken, "PK not really");
        const Outcome b = runTool({"questions", "import", dir, broken, "--replace"});
        QCOMPARE(b.status, 1);
        QCOMPARE(
            b.err,
            QStringLiteral("文件“%1”不是 XLSX 工作簿（无法作为 zip 文件打开）。\n").arg(broken));
        // Still the two rows of the earlier import: the refused file changed nothing.
        QCOMPARE(bankQuestions(dir).size(), 2);
    }

    void gb18030FileImportsAsItsUtf8Twin()
    {
        QString text = QString::fromUtf8(kQuestionsCsv);
        // The case stops here unless this Qt build provides a GB18030 encoder.
        QStringEncoder gb("GB18030");
        QVERIFY(gb.isValid());
        const QString gbFile = m_dir.filePath("gb.csv");
        writeFile(gbFile, gb.encode(text));
        const QString bomFile = m_dir.filePath("bom.csv");
        // A UTF-8 file with a byte order mark is the other form tested. Both files must give
        // kImported, so the import has to pick the encoding from the bytes alone.
        writeFile(bomFile, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        const QString a = bank("gb");
        const QString b = bank("bom");
        QCOMPARE(runTool({"questions", "import", a, gbFile, "--replace"}).status, 0);
        QCOMPARE(runTool({"questions", "import", b, bomFile, "--replace"}).status, 0);
        QCOMPARE(bankQuestions(a), kImported);
        QCOMPARE(bankQuestions(b), kImported);
    }

    void badRowsWriteNothingAndAreNamed()
    {
        const QString dir = bank("bad");
        const QStringList before = bankQuestions(dir);
        const QString csv = m_dir.filePath("bad.csv");
        // No header line here, so the first line counts as row 1 and is valid. The blank row 4 is
        // skipped without an error, so 8 of the 10 lines are reported.
        writeFile(csv, "单选,c,好题,A,a,b,c,d\n"
                       "单选,c,q,E,a,b,c,d\n"
                       "多选,c,q,AAB,a,b,c\n"
                       "\n"
                       "判断,c,q,是\n"
                       "填空,c,,x\n"
                       "填空,c,q,\n"
                       "5,c,q,A\n"
                       "单选,c,q,D,a,b,c\n"
                       "多选,c,q,AB,a,b,c,d,e,f\n");
        const Outcome o = runTool({"questions", "import", dir, csv, "--replace"});
        // One bad row refuses the whole file: status 1 and nothing on standard output.
        QCOMPARE(o.status, 1);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.err, QStringLiteral("试题文件“%1”中有 8 行不对，没有导入任何试题：\n").arg(csv) +
                            "第 2 行：单选题的答案应为 A、B、C、D 中的一个字母，现为“E”\n"
                            "第 3 行：多选题的答案应为 A 到 E 中不重复的字母（如 ACD），现为“AAB”\n"
                            "第 5 行：判断题的答案应为 Y、N、正确、错误、对、错、√、×、T、F、TRUE "
                            "或 FALSE，现为“是”\n"
                            "第 6 行：题目为空\n"
                            "第 7 行：填空题的答案为空\n"
                            "第 8 行：题型“5”不对，应为 单选、多选、判断、填空 或 1 到 4\n"
                            "第 9 行：答案“D”中的选项 D 没有内容\n"
                            "第 10 行：有 10 列，最多应有 9 列（题型,章节,题目,答案,A,B,C,D,E）\n");
        // Equal to the rows before the run, so not even the valid first row was written.
        QCOMPARE(bankQuestions(dir), before);
    }

    // What goes wrong in normal use comes back as the import's error, never as an exception,
    // and the bank keeps every question it had.
    void importReturnsItsFailures_data()
    {
        QTest::addColumn<QString>("file"); // in the test folder
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("setup"); // SQL run on the bank first
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The expected kind is stored as an int, so the data table needs no custom meta-type for
        // base::Error::Kind.
        const int badInput = int(base::Error::Kind::BadInput);
        const QByteArray good = "题型,章节,题目,答案\n判断,c,q,对\n";
        // The import does not read the .ods extension; the message only has to contain the given
        // fragment.
        QTest::newRow("unknown format") << "q.ods" << good << ""
                                        << "" << badInput << "不认识文件";
        // Empty bytes mean nothing is written, so the path under none/ does not exist and the
        // failure is an Io one that names it.
        QTest::newRow("missing file") << "none/q.csv" << QByteArray() << ""
                                      << "" //
                                      << int(base::Error::Kind::Io) << "none/q.csv";
        // Asking for a named sheet of a CSV file is refused as bad input.
        QTest::newRow("sheet of a CSV file") << "q.csv" << good << "题"
                                             << "" << badInput << "CSV 文件没有工作表";
        // The quote opened in the second field is never closed, so the parser reports row 1.
        QTest::newRow("quote left open") << "q.csv" << QByteArray("判断,\"c,q,对\n") << ""
                                         << "" << badInput << "第 1 行";
        QTest::newRow("bad row") << "q.csv" << QByteArray("判断,c,q,是\n") << ""
                                 << "" << badInput << "有 1 行不对";
        QTest::newRow("header only") << "q.csv" << QByteArray("题型,章节,题目,答案\n") << ""
                                     << "" << badInput << "没有试题";
        // Moving the only true/false question from 30001 to 30005 breaks the unbroken numbering
        // that appending relies on.
        QTest::newRow("bank numbered with a gap")
            << "q.csv" << good << ""
            << "UPDATE subjects SET subjectid='30005' WHERE subjectid='30001'" << badInput
            << "不是从 1 到 1 连续编排的";
        // A trigger that aborts every insert makes the write fail inside the bank. That comes back
        // as a Conflict, and the empty message fragment matches any text.
        QTest::newRow("write refused by the bank")
            << "q.csv" << good << ""
            << "CREATE TRIGGER refuse BEFORE INSERT ON subjects BEGIN SELECT RAISE(ABORT, "
               "'refused'); END"
            << int(base::Error::Kind::Conflict) << "";
    }
    void importReturnsItsFailures()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sheet);
        QFETCH(QString, setup);
        QFETCH(int, kind);
        QFETCH(QString, message);
        const QString dir = bank(QStringLiteral("failures"));
        const QString path = m_dir.filePath(file);
        // Empty bytes leave the file unwritten, which the missing-file row needs.
        if (!bytes.isEmpty())
            writeFile(path, bytes);
        // Setup runs on the same connection the import then uses, so the gap or the trigger
        // applies to this import.
        store::Connection c(store::BankSchema::filePath(dir), store::Settings::defaultDbPassword());
        if (!setup.isEmpty())
            c.execute(setup);
        const QStringList before = bankQuestions(dir);
        // Append mode with no sheet name unless the row gives one; a failure must come back as an
        // error value, not an exception.
        const auto imported =
            QuestionTransfer::importFile(c, path, QuestionTransfer::Mode::Append, {}, sheet);
        QVERIFY(!imported);
        QCOMPARE(int(imported.error().kind), kind);
        // Checked with contains, not equality: each row gives only a fragment of the message.
        QVERIFY2(imported.error().message.contains(message), qPrintable(imported.error().message));
        QCOMPARE(bankQuestions(dir), before);
        // Removes the written file so it does not stay in the test folder for later rows.
        QFile::remove(path);
    }

    void configSet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("stored"); // invalid: refused
        QTest::addColumn<QString>("err");
        QTest::newRow("title") << "Biaoti"
                               << "信息技术" << QVariant("信息技术") << "";
        QTest::newRow("empty title") << "Biaoti"
                                     << " " << QVariant() << "“Biaoti”（标题）不能为空。\n";
        // From these rows, the builder's paper has 3 questions outside SCNo, so 98 makes exactly
        // the allowed 101. STNo at 100 takes the sum to 104.
        QTest::newRow("count, total 101") << "SCNo"
                                          << "98" << QVariant(98) << "";
        QTest::newRow("count above 100")
            << "SMNo"
            << "101" << QVariant() << "“SMNo”的值“101”超出范围 0 到 100。\n";
        QTest::newRow("negative count") << "SJNo"
                                        << "-1" << QVariant() << "“SJNo”的值“-1”小于 0。\n";
        // A value that is not an integer gets a message naming the range -32768 to 32767.
        QTest::newRow("count as text")
            << "STNo"
            << "五" << QVariant() << "“STNo”的值“五”不是 -32768 到 32767 之间的整数。\n";
        QTest::newRow("total above 101")
            << "STNo"
            << "100" << QVariant()
            << "每卷的试题数 SCNo + SMNo + SJNo + STNo 共 104 题，超过了 101 题。\n";
        QTest::newRow("papers") << "ZNo"
                                << "99" << QVariant(99) << "";
        QTest::newRow("papers above 99")
            << "ZNo"
            << "100" << QVariant() << "“ZNo”的值“100”超出范围 0 到 99。\n";
        QTest::newRow("points") << "STfs"
                                << "0" << QVariant(0) << "";
        QTest::newRow("minutes") << "JSsj"
                                 << "179" << QVariant(179) << "";
        QTest::newRow("minutes above 179")
            << "JSsj"
            << "180" << QVariant() << "“JSsj”的值“180”超出范围 0 到 179。\n";
        // Word values are stored as numbers: used becomes 1, practice 0 and yes 1.
        QTest::newRow("display used") << "ZFjs"
                                      << "used" << QVariant(1) << "";
        QTest::newRow("display other")
            << "ZFjs"
            << "up" << QVariant()
            << "“ZFjs”的值“up”不对，应为 used（显示已用时间）或 left（显示剩余时间）。\n";
        QTest::newRow("practice") << "LxKs"
                                  << "practice" << QVariant(0) << "";
        QTest::newRow("show answers") << "KeyDisp"
                                      << "yes" << QVariant(1) << "";
        // The start password cannot be set through config set; the message points to the
        // start-password command.
        QTest::newRow("password")
            << "mima"
            << "x" << QVariant() << "开始密码请用 orlivane-bank config start-password DIR 设置。\n";
    }
    void configSet()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QVariant, stored);
        QFETCH(QString, err);
        // One bank per data tag, so every row starts from the builder's values.
        const QString dir = bank(QStringLiteral("config-") + QTest::currentDataTag());
        const QVariant before = paperValue(dir, key);
        const Outcome o = runTool({"config", "set", dir, key, value});
        QCOMPARE(o.err, err);
        // A valid expected value means status 0; an invalid one means refusal with status 1 and
        // the value unchanged.
        QCOMPARE(o.status, stored.isValid() ? 0 : 1);
        // Compared as strings, because the stored type can differ from the QVariant in the data
        // table.
        if (stored.isValid())
            QCOMPARE(paperValue(dir, key).toString(), stored.toString());
        else
            QCOMPARE(paperValue(dir, key), before);
    }

    // A bank whose record the program refuses can be mended with the tool.
    void configSetMendsABadRecord()
    {
        const QString dir = bank("mend");
        {
            store::Connection c(store::BankSchema::filePath(dir),
                                store::Settings::defaultDbPassword());
            // A NULL in LxKs makes a record that config show refuses, naming the column.
            c.execute("UPDATE paper SET LxKs=NULL");
        }
        Outcome o = runTool({"config", "show", dir});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.endsWith("的试卷设置记录中“LxKs”为空值（NULL）。\n"), qPrintable(o.err));
        // set still works on the bad record and stores 1 for exam, after which show succeeds and
        // prints the mode.
        QCOMPARE(runTool({"config", "set", dir, "LxKs", "exam"}).status, 0);
        o = runTool({"config", "show", dir});
        QCOMPARE(o.status, 0);
        QVERIFY(o.out.contains("LxKs: 1（考试模式）\n"));
    }

    void accounts()
    {
        const QString dir = bank("accounts");
        // Each add prompts once for a password, answered from the secrets list.
        Outcome o = runTool({"accounts", "add", dir, "lehrer", "--level", "操作员"}, {"pw 1"});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        // An empty password is accepted for a new account.
        o = runTool({"accounts", "add", dir, "zhang", "--level", "管理员"}, {""});
        QCOMPARE(o.status, 0);
        QCOMPARE(runTool({"accounts", "add", dir, "lehrer"}, {"x"}).err,
                 QString("已经存在此用户\n"));
        // elf-zeichen has 11 characters, one over the limit of 10 in the message.
        QCOMPARE(runTool({"accounts", "add", dir, "elf-zeichen"}, {"x"}).err,
                 QString("用户名不得为空或是超过10位！\n"));
        QCOMPARE(runTool({"accounts", "add", dir, "x", "--level", "老师"}, {"x"}).err,
                 QString("权限“老师”不对，应为 一般用户、操作员、管理员。\n"));
        // The default Guest account cannot be removed, only given a new password.
        QCOMPARE(runTool({"accounts", "remove", dir, "Guest"}).err,
                 QString("默认用户为Guest，不能删除，只能修改其密码！\n"));
        QCOMPARE(runTool({"accounts", "passwd", dir, "nobody"}, {"x"}).err,
                 QString("没有名为“nobody”的账户。\n"));
        o = runTool({"accounts", "list", dir});
        // Accounts are listed with their numbers in table order; Guest and admin come with the
        // built bank.
        QCOMPARE(o.out, QString("1 Guest 一般用户\n2 admin 管理员\n3 lehrer 操作员\n"
                                "4 zhang 管理员\n"));
        // The stored hashes never appear in the listing.
        QVERIFY(!o.out.contains("$argon2"));

        QCOMPARE(runTool({"accounts", "remove", dir, "admin"}).status, 0);
        // Removing admin renumbers the rest from 1, so each later account moves up one place.
        QCOMPARE(runTool({"accounts", "list", dir}).out,
                 QString("1 Guest 一般用户\n2 lehrer 操作员\n3 zhang 管理员\n"));

        // The forgotten password is replaced; the program's check accepts the new one only.
        QCOMPARE(runTool({"accounts", "passwd", dir, "lehrer"}, {"Neu-2"}).status, 0);
        // Reads the stored hash straight from UserEdit and checks it with the program's own
        // verifier, not through the tool's output.
        store::Connection c(store::BankSchema::filePath(dir), store::Settings::defaultDbPassword());
        const QString hash =
            c.scalar("SELECT userpassword FROM UserEdit WHERE UserName='lehrer'").toString();
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(store::PasswordHash::verify(hash, "Neu-2"));
        QVERIFY(!store::PasswordHash::verify(hash, "pw 1"));
    }

    // The way back in when an administrator's password is forgotten: the tool sets a new one and
    // the program's administrator login accepts it, and only it.
    void passwdLetsTheAdministratorLogIn()
    {
        // The administrator bank and the Admin driver come from the fixture. The tool gives the
        // account oper a new password before the program starts.
        TestHarness h(adminBank());
        const Outcome o = runTool({"accounts", "passwd", h.programDir(), "oper"}, {"Neu Pw-3"});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        Admin a(h);
        a.start();
        // The fixture's earlier password is refused with exactly one message box, and the editor
        // window stays unloaded.
        a.login(2, "op 1");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("密码输入错误，请重新输入！"));
        QVERIFY(!h.windows.isLoaded("Frm_Edit"));
        h.dialogs.clear();
        // The new password logs in as 操作员 with no box, and Frm_Edit is shown.
        a.login(2, "Neu Pw-3");
        QVERIFY(h.dialogs.boxes.isEmpty());
        QCOMPARE(h.state.CurrentFaculty, QString("操作员"));
        QVERIFY(h.windows.find("Frm_Edit")->isVisible());
    }

    // The tool binary reads the start password from standard input; the real start-password
    // window then accepts it.
    void startPasswordOpensTheExam()
    {
        TestHarness h(candidateBank(true));
        QProcess tool;
        // ORLIVANE_BANK_TOOL is the compiled-in path to the built tool. Running it as a separate
        // process makes it read the password from standard input, not from a secrets list.
        tool.start(QStringLiteral(ORLIVANE_BANK_TOOL),
                   {"config", "start-password", h.programDir()});
        QVERIFY(tool.waitForStarted());
        tool.write("Neu Start\n");
        // Closing the write channel ends the input after the single line.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
                 QString("已设置新的考试开始密码。\n"));

        // The candidate flow then runs in the harness on the same program folder: log in, choose
        // the first paper, and reach the start-password window.
        h.windows.show("Frm_Start");
        logInConfirmed(h, "2024001", "张三");
        choosePaper(h, 0);
        h.dialogs.clear();
        auto* entry = h.control<QLineEdit>("Frm_mima", "Text1");
        entry->setText("kaishi");
        h.control<QPushButton>("Frm_mima", "Command1")->click();
        QCOMPARE(h.dialogs.boxes.size(), 1); // the old password no longer opens the exam
        QVERIFY(!h.windows.isLoaded("Frm_Exam"));
        h.dialogs.clear();
        entry->setText("Neu Start");
        // Return in the entry submits as the button does. With the new password no box appears and
        // the exam window loads.
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(h.dialogs.boxes.isEmpty());
        QVERIFY(h.windows.isLoaded("Frm_Exam"));
    }

    void checkFindsEveryProblem()
    {
        const QString dir = bank("check");
        // A freshly built bank passes every check with status 0.
        Outcome o = runTool({"check", dir});
        QCOMPARE(o.out, QString("没有发现问题。\n"));
        QCOMPARE(o.status, 0);
        {
            store::Connection c(store::BankSchema::filePath(dir),
                                store::Settings::defaultDbPassword());
            // Six edits lead to seven problems. Moving 10002 to 10003 gives both an out-of-range
            // id and a gap. The answer BA is out of order, 是 is not a true/false answer, and the
            // fill-in loses its text. The paper asks for 2 multiple questions while the bank has
            // 1, and admin's number 3 does not match its second place.
            c.execute("UPDATE subjects SET subjectid='10003' WHERE subjectid='10002';"
                      "UPDATE subjects SET SubjectKey='BA' WHERE subjectid='20001';"
                      "UPDATE subjects SET SubjectKey='是' WHERE subjectid='30001';"
                      "UPDATE subjects SET Content=NULL WHERE subjectid='40001';"
                      "UPDATE paper SET SMNo=2;"
                      "UPDATE UserEdit SET userid=3 WHERE UserName='admin'");
        }
        // Problems go to standard output one per line, with the count on standard error and status
        // 1.
        o = runTool({"check", dir});
        QCOMPARE(o.status, 1);
        QCOMPARE(o.out,
                 QStringLiteral("题号 20001：答案“BA”应写作“AB”\n"
                                "题号 30001：判断题的答案应为 "
                                "Y、N、正确、错误、对、错、√、×、T、F、TRUE 或 FALSE，现为“是”\n"
                                "题号 40001：题目为空\n"
                                "题号 10003：单选题共 2 道，题号应在 10001 到 10002 之间\n"
                                "题号 10002：缺少这道题，单选题的题号不连续\n"
                                "试卷设置：题库中的多选题不够，无法组卷。 试卷需要多选题 2 道，"
                                "题库中只有 1 道。\n"
                                "账户“admin”：编号为“3”，应为 2（账户按表中顺序从 1 编号）\n"));
        QCOMPARE(o.err, QString("发现 7 个问题。\n"));
    }

    void resultsCollect_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "room.xlsx";
        QTest::newRow("csv") << "room.csv";
    }
    void resultsCollect()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        store::Settings settings;
        settings.resultsDir = dir.filePath("考试结果");
        // record splits the total between single-choice and fill-in: 85 gives 85/2 = 42 and 85 -
        // 42 = 43.
        auto record = [&](const QString& no, const QString& name, int total, const QString& at) {
            store::ResultRow row{no,    name,        total / 2, 0,         0, total - total / 2,
                                 total, "第1套试卷", at,        "10.0.0.1"};
            QVERIFY(store::RecordResult(row, settings));
        };
        record("002", "李四", 85, "2026/06/01 10:00:00");
        {
            // A sitting taken up twice after crashes: its record shows the resumes.
            const store::ResultRow row{
                "001", "=张三", 21, 0, 0, 21, 42, "第1套试卷", "2026/06/01 10:05:00", "10.0.0.1"};
            // A journal state with two resumes, passed as the sitting record, makes the result
            // file carry the resume count.
            store::JournalState sitting;
            sitting.sittingId = "5c6d7e8f-0000-4000-8000-00000000000a";
            sitting.resumes = 2;
            QVERIFY(store::RecordResult(row, settings, store::SittingRecord::of(sitting, row)));
        }
        // A sitting still going on: its journal is counted and warned about.
        writeFile(QDir(settings.resultsDir).filePath("004赵六.journal"), "journal");
        // Results recorded after this use another database password. The collector then cannot
        // open the third file and names it in the error.
        settings.dbPassword = "anders";
        record("003", "王五", 70, "2026/06/01 10:10:00");

        const QString output = dir.filePath(file);
        const Outcome o =
            runTool({"results", "collect", "--results-dir", settings.resultsDir, "-o", output});
        // Status 3 comes with one unreadable file and one journal. The error lists the file with
        // its reason, then a note about the journal.
        QCOMPARE(o.status, 3);
        QCOMPARE(o.err,
                 QStringLiteral("无法读取成绩文件“003王五.mdb”：") +
                     QStringLiteral(
                         "数据库文件“%1”无法读取：数据库密码不对，或者它不是本程序的数据库。\n")
                         .arg(QDir(settings.resultsDir).filePath("003王五.mdb")) +
                     QStringLiteral("注意：成绩文件夹里有 1 份答题记录（考试没有结束或成绩没有"
                                    "保存），这些考试的成绩不在汇总中。请用 orlivane-bank "
                                    "results journals 查看。\n"));
        // 3 result files found, 2 rows collected, 1 file unreadable and 1 journal left out.
        QCOMPARE(o.out, QStringLiteral("已汇总 3 个成绩文件中的 2 条成绩到“%1”；1 个文件无法读取"
                                       "；1 份答题记录没有汇总。\n")
                            .arg(output));
        if (file.endsWith(".csv")) {
            QFile f(output);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // CSV output starts with a byte order mark and uses CRLF line ends, and rows are
            // sorted by candidate number. A name starting with = is written with a leading
            // apostrophe, while the file-name column keeps it as is. The resume column is empty
            // for the sitting that was never resumed.
            QCOMPARE(QString::fromUtf8(f.readAll()),
                     QString("\uFEFF学号,姓名,总分,单选题,多选题,是非题,填空题,试卷号,提交时间,"
                             "IP地址,文件,续考次数,考试次数\r\n"
                             "001,'=张三,42,21,0,0,21,第1套试卷,2026/06/01 "
                             "10:05:00,10.0.0.1,001=张三.mdb,2,1\r\n"
                             "002,李四,85,42,0,0,43,第1套试卷,2026/06/01 "
                             "10:00:00,10.0.0.1,002李四.mdb,,1\r\n"));
            // A CSV file has no statistics sheet, so the case ends here.
            return;
        }
        QProcess unzip;
        unzip.start("unzip", {"-l", output});
        QVERIFY(unzip.waitForFinished(30000));
        const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
        // The workbook holds two sheets and a chart part.
        for (const char* part :
             {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml"})
            QVERIFY2(listing.contains(part), qPrintable(listing));
        // The tool's own reader gives back both sheets' first rows.
        unzip.start("unzip", {"-p", output, "xl/workbook.xml"});
        QVERIFY(unzip.waitForFinished(30000));
        const QString workbook = QString::fromUtf8(unzip.readAllStandardOutput());
        // The sheet names are read from workbook.xml as unzip prints it.
        QVERIFY(workbook.contains("name=\"成绩\"") && workbook.contains("name=\"统计\""));
        const SheetRows rows = XlsxReader::readFirstSheet(output);
        QCOMPARE(rows.size(), 3);
        // In the workbook the name keeps its leading =, unlike the CSV.
        QCOMPARE(rows[1].cells.mid(0, 3), QStringList({"001", "=张三", "42"}));
        QCOMPARE(rows[2].cells.value(10), QString("002李四.mdb"));
        // Column 11 holds the resume count of the resumed sitting.
        QCOMPARE(rows[1].cells.value(11), QString("2"));
        const SheetRows stats = XlsxReader::readSheet(output, 1);
        // Without the bank the bands end at the highest score.
        QCOMPARE(stats.size(), 3);
        QCOMPARE(stats[0].cells,
                 QStringList({"试卷号", "人数", "平均分", "最低分", "最高分", "0-9", "10-19",
                              "20-29", "30-39", "40-49", "50-59", "60-69", "70-79", "80-85"}));
        // The average of 42 and 85 is 63.5. 42 falls in 40-49 and 85 in the last band, 80-85.
        QCOMPARE(stats[1].cells, QStringList({"第1套试卷", "2", "63.5", "42", "85", "0", "0", "0",
                                              "0", "1", "0", "0", "0", "1"}));
        // A third row carries a note about re-takes.
        QVERIFY(stats[2].cells.value(0).contains("重考"));
    }

    // The room sheet: candidate numbers sorted as numbers, re-takes counted and said so, bands up
    // to the paper's full marks, a chart with titled axes and whole-number steps; an empty folder
    // gives no sheet.
    void roomSheetReadsAtAGlance()
    {
        QTemporaryDir dir;
        store::Settings settings;
        settings.resultsDir = dir.filePath("考试结果");
        auto record = [&](const QString& no, const QString& name, int total, const QString& at) {
            store::ResultRow row{no, name, total, 0, 0, 0, total, "第1套试卷", at, "10.0.0.1"};
            QVERIFY(store::RecordResult(row, settings));
        };
        // 2024020 sits twice. 999 and 10 test numeric sorting: as text the order would be 10,
        // 2024020, 999.
        record("2024020", "赵六", 60, "2026/06/01 10:00:00");
        record("999", "钱七", 80, "2026/06/01 10:01:00");
        record("2024020", "赵六", 90, "2026/06/02 10:00:00");
        record("10", "孙八", 45, "2026/06/01 10:02:00");

        const QString bankDir = m_dir.filePath("room-bank");
        QDir().mkpath(bankDir);
        BankBuilder b;
        // Comma expressions set the paper's counts and points, one pair of types per line; the
        // questions built match 2, 1, 1 and 1.
        b.paper.SCNo = 2, b.paper.SCfs = 20, b.paper.SMNo = 1, b.paper.SMfs = 20;
        b.paper.SJNo = 1, b.paper.SJfs = 10, b.paper.STNo = 1, b.paper.STfs = 10;
        b.questions(1, 2).questions(2, 1).questions(3, 1).questions(4, 1);
        b.build(bankDir);

        const QString csv = dir.filePath("room.csv");
        // No --dir here: the CSV has no statistics and needs no bank.
        Outcome o =
            runTool({"results", "collect", "--results-dir", settings.resultsDir, "-o", csv});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        const SheetRows rows = CsvFile::read(csv);
        QStringList numbers;
        QStringList sittings;
        for (const SheetRow& r : rows.mid(1)) {
            numbers << r.cells.value(0);
            sittings << r.cells.last();
        }
        // Sorted as numbers, with both sittings of 2024020 kept as separate rows.
        QCOMPARE(numbers, QStringList({"10", "999", "2024020", "2024020"}));
        QCOMPARE(rows[0].cells.last(), QString("考试次数"));
        // The last column counts sittings per candidate, so both rows of 2024020 show 2.
        QCOMPARE(sittings, QStringList({"1", "1", "2", "2"}));

        const QString xlsx = dir.filePath("room.xlsx");
        // With --dir the statistics sheet takes its bands from the bank's paper.
        o = runTool({"results", "collect", "--results-dir", settings.resultsDir, "--dir", bankDir,
                     "-o", xlsx});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        const SheetRows stats = XlsxReader::readSheet(xlsx, 1);
        QCOMPARE(stats[0].cells.mid(5), QStringList({"0-9", "10-19", "20-29", "30-39", "40-49",
                                                     "50-59", "60-69", "70-79", "80-90"}));
        // The four scores 60, 80, 90 and 45 average 275/4 = 68.75. 45 falls in 40-49, 60 in 60-69,
        // and 80 and 90 both in the last band, 80-90.
        QCOMPARE(stats[1].cells, QStringList({"第1套试卷", "4", "68.75", "45", "90", "0", "0", "0",
                                              "0", "1", "0", "1", "0", "2"}));
        QVERIFY(stats.last().cells.value(0).contains("重考的考生每考一次计一次"));
        // Returns one part of the workbook as text, extracted with unzip -p.
        auto part = [&](const char* name) {
            QProcess unzip;
            unzip.start("unzip", {"-p", xlsx, name});
            unzip.waitForFinished(30000);
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        const QString chart = part("xl/charts/chart1.xml");
        QVERIFY2(chart.contains("分数段") && chart.contains("人数"), qPrintable(chart));
        // The chart's value axis steps by whole numbers, since it counts people.
        QVERIFY2(chart.contains("<c:majorUnit val=\"1\"/>"), qPrintable(chart));
        // Each sheet must have a <cols> element, which sets its column widths.
        for (const char* sheet : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
            QVERIFY2(part(sheet).contains("<cols>"), sheet);

        const QString empty = dir.filePath("空");
        QDir().mkpath(empty);
        const QString none = dir.filePath("none.xlsx");
        // An empty results folder gives status 3, and no output file is created.
        o = runTool({"results", "collect", "--results-dir", empty, "-o", none});
        QCOMPARE(o.status, 3);
        QVERIFY2(o.err.contains("没有成绩文件"), qPrintable(o.err));
        QVERIFY(!QFile::exists(none));
    }

    // The school's own database password: the bank opens with it and no longer with the public
    // default; the questions stay; nothing is left beside the bank. A refused change leaves the
    // bank byte-identical.
    void rekeyChangesTheDatabasePassword()
    {
        const QString dir = bank("rekey");
        const QString path = store::BankSchema::filePath(dir);
        const QStringList questions = bankQuestions(dir);
        // Reads the whole bank file, or gives an empty array if it cannot be opened, for
        // byte-for-byte comparisons.
        auto bytes = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        // An empty new password is refused before anything is written, so the file bytes stay
        // identical.
        Outcome o = runTool({"rekey", dir}, {QString()});
        QCOMPARE(o.status, 1);
        QCOMPARE(o.err, QString("新的数据库密码不能为空。\n"));
        QVERIFY(bytes() == before);

        // A password holding a quote, a semicolon and SQL text must act purely as the key. The
        // subject count afterwards shows the table is intact.
        const QString password = QStringLiteral("学校'; DROP TABLE subjects; --");
        o = runTool({"rekey", dir}, {password});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        QVERIFY(o.out.contains("ORLIVANE_DB_PASSWORD"));
        // Opening with the default password now throws StoreError.
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::Connection(path, store::Settings::defaultDbPassword()));
        store::Connection c(path, password);
        QCOMPARE(c.scalar("SELECT count(*) FROM subjects").toInt(), questions.size());
        // Only vexa.mdb remains in the bank folder, hidden files included, so rekeying leaves no
        // copy or side file behind.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"vexa.mdb"}));

        // The old password no longer opens it: refused, unchanged.
        const QByteArray rekeyed = bytes();
        // x is not the current password, so rekey refuses and the rekeyed bytes stay as they are.
        o = runTool({"rekey", dir}, {QStringLiteral("x")});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("数据库密码不对"), qPrintable(o.err));
        QVERIFY(bytes() == rekeyed);
    }

    // The proctor's view of the journals left in a results folder: listed with their state,
    // submitting ones recorded exactly once (not one a program holds), an unreadable one set
    // aside byte for byte so its candidate can log in; a readable one is never set aside.
    void resultsJournals()
    {
        QTemporaryDir dir;
        const QString results = dir.filePath("考试结果");
        QVERIFY(QDir().mkpath(results));
        const QString password = store::Settings::defaultDbPassword();
        // Every sitting has the same two questions and start time. Its sittingId ends with the
        // last two digits of the candidate number, so each id differs.
        const auto sitting = [](const QString& no, const QString& name) {
            store::JournalState s;
            s.sittingId = QStringLiteral("1f2e3d4c-0000-4000-8000-0000000000") + no.right(2);
            s.studentNo = no;
            s.studentName = name;
            s.paperIndex = 1;
            s.paperLabel = "第1套试卷";
            s.typeCounts = {2, 0, 0, 0};
            // Two questions; the listing later counts 1 of the 2 as answered.
            s.questions = {{10001, "A", 1, {}, false}, {10002, "B", 0, {}, false}};
            s.countdownStarted = true;
            s.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0, 0));
            return s;
        };
        const auto journalOf = [&](const QString& no, const QString& name) {
            return store::ResultsFile::journalPathFor(results, no, name);
        };
        // Answering: no submission yet, and one resume.
        store::JournalState answering = sitting("001", "张三");
        answering.resumes = 1;
        // Submitting: it holds a finished result row, so --complete can record it.
        store::JournalState submitting = sitting("002", "李四");
        submitting.submission = store::ResultRow{
            "002", "李四", 2, 0, 0, 0, 2, "第1套试卷", "2026/06/01 09:30:00", "10.0.0.2"};
        store::JournalState held = sitting("003", "王五");
        held.submission = store::ResultRow{
            "003", "王五", 0, 0, 0, 0, 0, "第1套试卷", "2026/06/01 09:31:00", "10.0.0.3"};
        // Each journal is created through AnswerJournal::begin at the path journalPathFor gives
        // that candidate.
        for (const auto* s : {&answering, &submitting, &held}) {
            store::AnswerJournal j(journalOf(s->studentNo, s->studentName), password);
            QVERIFY(j.begin(*s));
        }
        const QString broken = journalOf("004", "赵六");
        // 1024 filler bytes with a 512-byte -wal file beside them cannot be read as a journal.
        writeFile(broken, QByteArray(1024, 'q'));
        writeFile(broken + "-wal", QByteArray(512, 'w'));
        auto lock = store::SittingLock::take(journalOf("003", "王五")); // a program sits it
        QVERIFY(lock);

        Outcome o = runTool({"results", "journals", "--results-dir", results});
        // Listing alone changes nothing and succeeds, even with the unreadable journal present.
        QCOMPARE(o.status, 0);
        const QStringList lines = o.out.split('\n');
        QCOMPARE(lines[0], QStringLiteral("文件\t学号\t姓名\t状态\t已答题数\t开始时间\t续考次数"));
        QCOMPARE(lines[1], QStringLiteral("001张三.journal\t001\t张三\t答题中\t1/2\t"
                                          "2026/06/01 09:00:00\t1"));
        QCOMPARE(lines[2], QStringLiteral("002李四.journal\t002\t李四\t交卷中\t1/2\t"
                                          "2026/06/01 09:00:00\t0"));
        QCOMPARE(lines[3], QStringLiteral("003王五.journal\t003\t王五\t交卷中（正在进行）\t1/2\t"
                                          "2026/06/01 09:00:00\t0"));
        // The unreadable journal shows only its file name and state; the next line gives the
        // reason.
        QCOMPARE(lines[4], QStringLiteral("004赵六.journal\t\t\t无法读取\t\t\t"));
        QVERIFY(lines[5].startsWith(QStringLiteral("\t原因：")));
        QVERIFY(o.out.contains(QStringLiteral("共 4 份答题记录。")));

        // Counts the rows in a candidate's result file, or 0 when the file does not exist.
        const auto rowsOf = [&](const QString& no, const QString& name) {
            const QString file = store::ResultsFile::pathFor(results, no, name);
            if (!QFile::exists(file))
                return 0;
            store::Connection c(file, password);
            return c.scalar("SELECT count(*) FROM 成绩").toInt();
        };
        o = runTool({"results", "journals", "--results-dir", results, "--complete"});
        // With the held sitting still locked, --complete records the other submitting sitting,
        // reports the held one and ends with status 1. The answering sitting is left alone, with
        // its journal kept.
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains(QStringLiteral("正在进行")), qPrintable(o.err));
        QVERIFY(o.out.contains(QStringLiteral("已保存 002 李四 的成绩")));
        QCOMPARE(rowsOf("002", "李四"), 1);
        QCOMPARE(rowsOf("003", "王五"), 0);
        QCOMPARE(rowsOf("001", "张三"), 0);
        // Recording a submission removes its journal.
        QVERIFY(!QFile::exists(journalOf("002", "李四")));
        QVERIFY(QFile::exists(journalOf("001", "张三")));
        (*lock).reset(); // that program is gone
        // After the lock is released the held sitting is recorded too, and 002 still has exactly
        // one row.
        o = runTool({"results", "journals", "--results-dir", results, "--complete"});
        QCOMPARE(o.status, 0);
        QCOMPARE(rowsOf("003", "王五"), 1);
        QCOMPARE(rowsOf("002", "李四"), 1);

        // A readable journal stays; the unreadable one is moved with its log, byte for byte.
        o = runTool(
            {"results", "journals", "--results-dir", results, "--set-aside", "001张三.journal"});
        // A readable journal is refused for setting aside, given here by file name only.
        QCOMPARE(o.status, 1);
        QVERIFY(QFile::exists(journalOf("001", "张三")));
        // The broken journal is given by full path; it and its -wal file are moved.
        o = runTool({"results", "journals", "--results-dir", results, "--set-aside", broken});
        QCOMPARE(o.status, 0);
        QVERIFY(!QFile::exists(broken) && !QFile::exists(broken + "-wal"));
        // The moved copy is named after the journal with a .bad suffix; the wildcard leaves the
        // middle part unchecked.
        const QStringList aside = QDir(results).entryList({"004赵六.journal.*.bad"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile moved(QDir(results).filePath(aside[0]));
        QFile movedWal(QDir(results).filePath(aside[0] + "-wal"));
        QVERIFY(moved.open(QIODevice::ReadOnly) && movedWal.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray(1024, 'q'));
        QCOMPARE(movedWal.readAll(), QByteArray(512, 'w'));
        QVERIFY(o.out.contains(aside[0]));
        // Only the answering journal is left: 002 and 003 were recorded and 004 was moved away.
        o = runTool({"results", "journals", "--results-dir", results});
        QVERIFY(o.out.contains(QStringLiteral("共 1 份答题记录。")));

        // An unknown option gives status 2, distinct from a refused action.
        o = runTool({"results", "journals", "--results-dir", results, "--bogus"});
        QCOMPARE(o.status, 2);
    }

    void helpOnEveryLevel_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("config") << QStringList{"config", "--help"} << "config set DIR 设置项 值";
        // The limits the help names are the ones the checks use.
        QTest::newRow("config, question limit")
            << QStringList{"config", "--help"}
            << QStringLiteral("四项之和 1 到 %1\n").arg(paper::kMaxQuestions);
        // Built from kMaxTextLength, with the line break and indentation the help text uses.
        QTest::newRow("questions, cell limit")
            << QStringList{"questions", "--help"}
            << QStringLiteral("每格最多\n      %1 个字符").arg(paper::kMaxTextLength);
        QTest::newRow("config set") << QStringList{"config", "set", "-h"} << "KeyDisp";
        QTest::newRow("questions import")
            << QStringList{"questions", "import", "--help"} << "--append|--replace";
        QTest::newRow("accounts") << QStringList{"accounts", "--help"} << "accounts passwd DIR";
        QTest::newRow("init") << QStringList{"init", "--help"} << "init DIR [--force]";
        QTest::newRow("results journals")
            << QStringList{"results", "journals", "--help"} << "--set-aside 文件";
    }
    // Help goes to standard output with status 0 and nothing on standard error, at every level of
    // subcommand.
    void helpOnEveryLevel()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Outcome o = runTool(args);
        QCOMPARE(o.status, 0);
        QVERIFY2(o.out.contains(expected), qPrintable(o.out));
        QCOMPARE(o.err, QString());
    }

    // A writing command that meets the bank locked by another program (the editor saving, a
    // second command) waits, then fails with a Chinese message and leaves every table as it was:
    // a change is stored whole or not at all.
    void writingCommandsUnderALockChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("questions import")
            << QStringList{"questions", "import", "DIR", "CSV"} << QStringList{};
        QTest::newRow("config set")
            << QStringList{"config", "set", "DIR", "SCNo", "1"} << QStringList{};
        QTest::newRow("accounts add")
            << QStringList{"accounts", "add", "DIR", "lehrer"} << QStringList{"pw"};
    }
    void writingCommandsUnderALockChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, secrets);
        const QString dir = bank(QStringLiteral("locked"));
        const QString csv = m_dir.filePath("locked.csv");
        writeFile(csv, kQuestionsCsv);
        // The anchored patterns replace only arguments that are exactly DIR or CSV.
        args.replaceInStrings(QRegularExpression("^DIR$"), dir);
        args.replaceInStrings(QRegularExpression("^CSV$"), csv);
        // A second connection to the same bank stands for the other program holding the lock.
        store::Connection holder(store::BankSchema::filePath(dir),
                                 store::Settings::defaultDbPassword());
        // Every row of the three tables in rowid order, so the whole bank can be compared before
        // and after.
        const auto everything = [&] {
            QStringList rows;
            for (const char* table : {"subjects", "UserEdit", "paper"}) {
                store::Statement st(
                    holder,
                    QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
                while (st.step()) {
                    QStringList cells;
                    for (int i = 0; i < st.columnCount(); ++i)
                        cells << st.column(i).toString();
                    rows << cells.join(QLatin1Char('|'));
                }
            }
            return rows;
        };
        const QStringList before = everything();
        // BEGIN IMMEDIATE takes the write lock at once and keeps it while the tool runs.
        holder.execute(QStringLiteral("BEGIN IMMEDIATE"));
        const Outcome o = runTool(args, secrets);
        // Rolled back after the run, so the holder itself changes nothing.
        holder.execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains(QStringLiteral("正被其他程序使用")), qPrintable(o.err));
        // The raw English lock text must not reach the user's message.
        QVERIFY2(!o.err.contains(QStringLiteral("locked")), qPrintable(o.err));
        QCOMPARE(everything(), before);
    }
};

// Creates the application object Qt Test needs and runs every private slot of TestBankCommands
// with its data rows.
QTEST_MAIN(TestBankCommands)
#include "tst_bankcommands.moc"
