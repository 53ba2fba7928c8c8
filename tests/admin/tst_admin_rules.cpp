// Rules of the administration that need no window: permission levels, grid layout, the login
// check and the changes the editor makes to the bank.
#include "BankBuilder.h"
#include "admin/AdminLogin.h"
#include "admin/AdminPermissions.h"
#include "admin/QuestionBankEdits.h"
#include "admin/QuestionGridLayout.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "paper/TextLimits.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <QTest>

using paper::QuestionType;

namespace {

// A loaded bank in a temporary folder.
struct LoadedBank
{
    // programDir is set first, so the copying constructor below puts the bank at the
    // state.bankPath() of the temporary folder; LoadConfiguration then reads that bank into state.
    explicit LoadedBank(const BankBuilder& b)
    {
        state.settings.programDir = dir.path();
        b.build(dir.path());
        store::LoadConfiguration(state);
    }
    // A copy of a bank built before.
    explicit LoadedBank(const QString& bankFile)
    {
        state.settings.programDir = dir.path();
        QFile::copy(bankFile, state.bankPath());
        store::LoadConfiguration(state);
    }
    // dir is declared before state, so the folder exists before state is built and is removed only
    // after state has been destroyed.
    QTemporaryDir dir;
    store::SharedState state;

    // subjectid → Content of every question of a type, in file order by id.
    QStringList ids(int type)
    {
        store::Connection c(state.bankPath(), state.settings.dbPassword);
        store::Statement st(c, "SELECT subjectid FROM subjects WHERE substr(subjectid,1,1)=?1 "
                               "ORDER BY subjectid");
        st.bind(1, QString::number(type));
        QStringList out;
        while (st.step())
            out << st.column(0).toString();
        return out;
    }
    QStringList contents(int type)
    {
        store::Connection c(state.bankPath(), state.settings.dbPassword);
        store::Statement st(c, "SELECT Content FROM subjects WHERE substr(subjectid,1,1)=?1 "
                               "ORDER BY subjectid");
        st.bind(1, QString::number(type));
        QStringList out;
        while (st.step())
            out << st.column(0).toString();
        return out;
    }
    // The column name is written into the SQL text, and the id is bound as a parameter; a NULL
    // field comes back as a null QVariant, which the tests check with isNull.
    QVariant field(const QString& id, const QString& column)
    {
        store::Connection c(state.bankPath(), state.settings.dbPassword);
        return c.scalar(
            QStringLiteral("SELECT \"%1\" FROM subjects WHERE subjectid=?1").arg(column), {id});
    }
    // Runs any statement on the bank file; the tests use it to add triggers that refuse writes.
    void exec(const QString& sql)
    {
        store::Connection c(state.bankPath(), state.settings.dbPassword);
        c.execute(sql);
    }
};

// 4 single-choice, 3 multiple-choice, 10 true/false and 2 fill-in questions, built once (the
// account passwords take a while to hash) and copied for each test.
QString smallBank()
{
    // Both statics are set up once: the folder lives until the program ends, and the lambda builds
    // the bank on the first call only. Tests copy the file through LoadedBank, so their edits
    // never reach it. Its 19 rows put single choice at offset 0, multiple choice at 4, true/false
    // at 7 and fill-in at 17 of the whole-bank recordset.
    static QTemporaryDir dir;
    static const QString path = [] {
        BankBuilder b;
        b.questions(1, 4).questions(2, 3).questions(3, 10).questions(4, 2);
        return b.build(dir.path());
    }();
    return path;
}

// Both ends are included: range("x", 1, 3) gives x1, x2 and x3, and from > to gives an empty list.
QStringList range(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

class TestAdminRules : public QObject
{
    Q_OBJECT

private slots:
    // Only the exact texts "一般用户" (no editing, no accounts) and "操作员" (no accounts) restrict
    // anything. Any other text, even an empty one or one with a trailing space, gets every right.
    void permissions_data()
    {
        QTest::addColumn<QString>("faculty");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("accounts");
        QTest::newRow("一般用户") << "一般用户" << false << false;
        QTest::newRow("操作员") << "操作员" << true << false;
        QTest::newRow("管理员") << "管理员" << true << true;
        QTest::newRow("other text") << "教务处" << true << true;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("trailing space") << "一般用户 " << true << true;
    }
    void permissions()
    {
        QFETCH(QString, faculty);
        QFETCH(bool, edit);
        QFETCH(bool, accounts);
        QCOMPARE(AdminPermissions::mayEditQuestions(faculty), edit);
        QCOMPARE(AdminPermissions::mayManageAccounts(faculty), accounts);
    }

    void columnWidths_data()
    {
        QTest::addColumn<QuestionType>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<int>>("expected");
        // The single-choice width is split into fifteenths: number, section and answer take 1/15
        // each, the question 4/15 and each option 2/15, so 9975 gives 665, 2660 and 1330.
        QTest::newRow("single 9975") << QuestionType::SingleChoice << 9975
                                     << QVector<int>{665, 665, 2660, 665, 1330, 1330, 1330, 1330};
        // Multiple choice gives the question 3/15 (1995) to make room for a fifth option at 2/15.
        QTest::newRow("multiple 9975")
            << QuestionType::MultipleChoice << 9975
            << QVector<int>{665, 665, 1995, 665, 1330, 1330, 1330, 1330, 1330};
        // 997.5 and 6982.5: halves go to the even neighbour.
        QTest::newRow("true/false 9975")
            << QuestionType::TrueFalse << 9975 << QVector<int>{665, 998, 6982, 998};
        // 1/15 of 100 is 6.67, 4/15 is 26.67; 1/10 of 105 is 10.5 → 10, 7/10 is 73.5 → 74.
        QTest::newRow("single 100")
            << QuestionType::SingleChoice << 100 << QVector<int>{7, 7, 27, 7, 13, 13, 13, 13};
        QTest::newRow("true/false 105")
            << QuestionType::TrueFalse << 105 << QVector<int>{7, 10, 74, 10};
    }
    void columnWidths()
    {
        QFETCH(QuestionType, type);
        QFETCH(int, width);
        QFETCH(QVector<int>, expected);
        QCOMPARE(QuestionGridLayout::columnWidths(type, width), expected);
    }

    void headersAndCaptions()
    {
        QCOMPARE(QuestionGridLayout::headers(QuestionType::SingleChoice),
                 QStringList({"序号", "章节", "题目", "答案", "选项A", "选项B", "选项C", "选项D"}));
        QCOMPARE(QuestionGridLayout::headers(QuestionType::MultipleChoice).size(), 9);
        QCOMPARE(QuestionGridLayout::headers(QuestionType::MultipleChoice).last(),
                 QString("选项E"));
        QCOMPARE(QuestionGridLayout::headers(QuestionType::TrueFalse),
                 QStringList({"序号", "章节", "题目", "答案"}));
        // Tab t shows the t-th type of the paper's order.
        QStringList captions;
        for (int tab = 0; tab < QuestionGridLayout::kTabCount; ++tab)
            captions << QuestionGridLayout::tabCaption(paper::typeAt(tab));
        QCOMPARE(captions, QStringList({"单选题编辑", "多选题编辑", "判断题编辑"}));
        // The sequence drops the type digit and the leading zeros: "10012" becomes "12".
        QCOMPARE(QuestionGridLayout::sequenceText("10012"), QString("12"));
        QCOMPARE(QuestionGridLayout::sequenceText("20007"), QString("7"));
        QCOMPARE(QuestionGridLayout::sequenceText("39999"), QString("9999"));
    }

    void loginCheck_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("exam");
        QTest::addColumn<int>("outcome");
        // The outcomes are compared as ints, so a QVariant column can carry them through the data
        // table.
        const int ok = int(AdminLogin::Outcome::Accepted);
        const int wrong = int(AdminLogin::Outcome::WrongPassword);
        const int noPassword = int(AdminLogin::Outcome::NoPasswordInExamMode);
        const QVariant secret = store::PasswordHash::hash("Secret");
        const QVariant empty = store::PasswordHash::hash("");
        QTest::newRow("right") << secret << "Secret" << true << ok;
        QTest::newRow("letter case") << secret << "secret" << true << wrong;
        QTest::newRow("trailing space") << secret << "Secret " << true << wrong;
        // An empty entry against a real password is a wrong password, not a missing one.
        QTest::newRow("empty entry") << secret << "" << false << wrong;
        // In practice mode an empty entry is accepted whether the password is NULL, empty text or
        // the hash of empty text.
        QTest::newRow("NULL, practice") << QVariant() << "" << false << ok;
        QTest::newRow("empty text, practice") << QVariant(QString("")) << "" << false << ok;
        QTest::newRow("hashed empty, practice") << empty << "" << false << ok;
        // In exam mode an empty password, NULL or hashed, is refused with its own outcome.
        QTest::newRow("NULL, exam") << QVariant() << "" << true << noPassword;
        QTest::newRow("hashed empty, exam") << empty << "" << true << noPassword;
        // Typing something against a NULL password is simply wrong, even in exam mode.
        QTest::newRow("NULL, something typed") << QVariant() << "x" << true << wrong;
    }
    void loginCheck()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, entered);
        QFETCH(bool, exam);
        QFETCH(int, outcome);
        QCOMPARE(int(AdminLogin::check(stored, entered, exam)), outcome);
    }

    void addAppendsBlankQuestionAtEndOfType()
    {
        LoadedBank b(smallBank());
        QVERIFY(QuestionBankEdits::addQuestion(b.state, QuestionType::MultipleChoice));
        // Only the multiple-choice count grows, from 3 to 4; the single-choice and true/false
        // counts stay the same.
        QCOMPARE(b.state.SMCount, 4);
        QCOMPARE(b.state.SCCount, 4);
        QCOMPARE(int(b.state.SJCount), 10);
        QCOMPARE(b.ids(2), QStringList({"20001", "20002", "20003", "20004"}));
        // The new row gets a section with no number in it, a single space as content, and NULL for
        // the answer and option E.
        QCOMPARE(b.field("20004", "Section"), QVariant("第章"));
        QCOMPARE(b.field("20004", "Content"), QVariant(" "));
        QVERIFY(b.field("20004", "SubjectKey").isNull());
        QVERIFY(b.field("20004", "selectE").isNull());
        // The whole-bank recordset holds it at offset + new count.
        b.state.rsSubjects.setAbsolutePosition(4 + 4);
        QCOMPARE(b.state.rsSubjects.text("subjectid"), QString("20004"));
        // The first true/false question now stands one place later, at 4 + 4 + 1 = 9, because the
        // recordset has shifted to make room for the new row.
        b.state.rsSubjects.setAbsolutePosition(4 + 4 + 1);
        QCOMPARE(b.state.rsSubjects.text("subjectid"), QString("30001"));
    }

    void addToEmptyTypeAndDeleteItsOnlyQuestion()
    {
        BankBuilder bank;
        bank.questions(1, 2).questions(3, 1).questions(4, 1);
        LoadedBank b(bank);
        // This bank has no multiple-choice questions, so the add takes sequence 1.
        QCOMPARE(b.state.SMCount, 0);
        QVERIFY(QuestionBankEdits::addQuestion(b.state, QuestionType::MultipleChoice));
        QCOMPARE(b.ids(2), QStringList({"20001"}));
        // Rows are numbered from 1 within the type; here the first and last row are the same, so
        // one row is removed.
        QuestionBankEdits::deleteRows(b.state, QuestionType::MultipleChoice, 1, 1);
        QCOMPARE(b.state.SMCount, 0);
        QCOMPARE(b.ids(2), QStringList());
        // The true/false question is left as it was.
        QCOMPARE(b.ids(3), QStringList({"30001"}));
    }

    void addBeyond9999IsRefused()
    {
        BankBuilder bank;
        bank.questions(1, 1).questions(3, paper::kMaxSequence);
        LoadedBank b(bank);
        // The sequence has four digits, so 9999 is the last; a refused add returns false and
        // changes nothing.
        QVERIFY(!QuestionBankEdits::addQuestion(b.state, QuestionType::TrueFalse));
        QCOMPARE(int(b.state.SJCount), 9999);
        QCOMPARE(b.ids(3).size(), 9999);
        // 1 single-choice question + 9999 true/false questions = 10000 records.
        QCOMPARE(b.state.rsSubjects.recordCount(), 10000);
    }

    // Ten true/false questions, rows 4 to 6 deleted: 7 to 10 become 4 to 7.
    void deleteRenumbersTheFollowingQuestions_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("4 to 6") << 4 << 6 << QStringList{"题目3-1", "题目3-2", "题目3-3", "题目3-7",
                                                         "题目3-8", "题目3-9", "题目3-10"};
        // first may be greater than last: the same rows 3 to 5 are removed.
        QTest::newRow("5 to 3, given upwards")
            << 5 << 3 << QStringList{"题目3-1", "题目3-2", "题目3-6", "题目3-7",
                                     "题目3-8", "题目3-9", "题目3-10"};
        QTest::newRow("last rows") << 9 << 10 << range("题目3-", 1, 8);
        QTest::newRow("first row") << 1 << 1 << range("题目3-", 2, 10);
        QTest::newRow("all") << 1 << 10 << QStringList();
    }
    void deleteRenumbersTheFollowingQuestions()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, remaining);
        LoadedBank b(smallBank());
        // The other types are read before the deletion, so the test can show that it did not touch
        // them.
        const QStringList single = b.contents(1), multiple = b.contents(2), fill = b.contents(4);
        QuestionBankEdits::deleteRows(b.state, QuestionType::TrueFalse, first, last);
        QCOMPARE(int(b.state.SJCount), remaining.size());
        QCOMPARE(b.contents(3), remaining);
        QStringList ids;
        for (int s = 1; s <= remaining.size(); ++s)
            ids << QStringLiteral("3%1").arg(s, 4, 10, QChar('0'));
        QCOMPARE(b.ids(3), ids);
        // The other types keep their questions and numbers; counts of other types unchanged.
        QCOMPARE(b.contents(1), single);
        QCOMPARE(b.contents(2), multiple);
        QCOMPARE(b.contents(4), fill);
        QCOMPARE(b.ids(4), QStringList({"40001", "40002"}));
        QCOMPARE(b.state.SCCount, 4);
        QCOMPARE(b.state.SMCount, 3);
        QCOMPARE(int(b.state.STCount), 2);
        // The recordset was read afresh: row r of the type stands at offset + r.
        QCOMPARE(b.state.rsSubjects.recordCount(), 4 + 3 + remaining.size() + 2);
        if (!remaining.isEmpty()) {
            // True/false rows follow the 4 single and 3 multiple, so the last one stands at 7 +
            // count.
            b.state.rsSubjects.setAbsolutePosition(7 + remaining.size());
            QCOMPARE(b.state.rsSubjects.text("Content"), remaining.last());
        }
    }

    // Questions stored in the file in descending order, and numbers with gaps (a bank written by
    // other means): the renumbering still ends with 1..count in the old order.
    void deleteRenumbersWhateverTheFileOrder_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("remaining");
        QTest::newRow("stored backwards")
            << QList<int>{8, 7, 6, 5, 4, 3, 2, 1} << 2 << 3 << QList<int>{1, 4, 5, 6, 7, 8};
        // After number 1 is removed, numbers 2, 5, 9 and 12 become sequences 1 to 4, keeping their
        // contents and their order.
        QTest::newRow("numbers with gaps")
            << QList<int>{1, 2, 5, 9, 12} << 1 << 1 << QList<int>{2, 5, 9, 12};
        QTest::newRow("gap after the block")
            << QList<int>{1, 2, 3, 7, 8} << 2 << 2 << QList<int>{1, 3, 7, 8};
    }
    void deleteRenumbersWhateverTheFileOrder()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, remaining);
        BankBuilder bank;
        bank.questions(1, 2);
        for (int n : numbers)
            bank.question(3, n, "Y", QStringLiteral("判断%1").arg(n));
        bank.questions(4, 1);
        LoadedBank b(bank);
        QuestionBankEdits::deleteRows(b.state, QuestionType::TrueFalse, first, last);
        QStringList contents, ids;
        for (int i = 0; i < remaining.size(); ++i) {
            contents << QStringLiteral("判断%1").arg(remaining[i]);
            ids << QStringLiteral("3%1").arg(i + 1, 4, 10, QChar('0'));
        }
        QCOMPARE(b.contents(3), contents);
        QCOMPARE(b.ids(3), ids);
        QCOMPARE(int(b.state.SJCount), remaining.size());
        for (int i = 0; i < remaining.size(); ++i) {
            // With 2 single-choice and no multiple-choice questions, true/false row i + 1 stands
            // at position 2 + i + 1.
            b.state.rsSubjects.setAbsolutePosition(2 + i + 1);
            QCOMPARE(b.state.rsSubjects.text("subjectid"), ids[i]);
        }
    }

    void writeCellsStoresTextsInOneGo()
    {
        LoadedBank b(smallBank());
        // Each cell is {row, column, text}, with columns as in the headers: 1 is the section, 2
        // the question, 3 the answer.
        QuestionBankEdits::writeCells(b.state, QuestionType::TrueFalse,
                                      {{2, 3, "N"}, {5, 2, "新题目"}, {1, 1, "第9章"}});
        QCOMPARE(b.field("30002", "SubjectKey"), QVariant("N"));
        QCOMPARE(b.field("30005", "Content"), QVariant("新题目"));
        QCOMPARE(b.field("30001", "Section"), QVariant("第9章"));
        // Row 5 of true/false stands at 4 + 3 + 5 = 12; the recordset holds the new text as well
        // as the file.
        b.state.rsSubjects.setAbsolutePosition(4 + 3 + 5);
        QCOMPARE(b.state.rsSubjects.text("Content"), QString("新题目"));
    }

    // A field holds what a spreadsheet cell holds, the limit the import keeps too: the longest
    // text is stored, one character more is refused naming the question, and nothing is written.
    void writeCellsKeepsTheCellLimit()
    {
        LoadedBank b(smallBank());
        const QString longest(paper::kMaxTextLength, QChar(u'长'));
        QuestionBankEdits::writeCells(b.state, QuestionType::SingleChoice, {{1, 2, longest}});
        QCOMPARE(b.field("10001", "Content").toString(), longest);
        try {
            // The first cell is valid and the second is one character too long.
            QuestionBankEdits::writeCells(b.state, QuestionType::SingleChoice,
                                          {{2, 1, "第2章"}, {2, 2, longest + u'长'}});
            QFAIL("a text over the limit was stored");
        } catch (const store::StoreError& e) {
            QCOMPARE(e.kind(), base::Error::Kind::BadInput);
            QVERIFY2(e.message().startsWith("题号 10002："), qPrintable(e.message()));
        }
        // The valid cell of the refused batch is not written either: the batch is stored whole or
        // not at all.
        QCOMPARE(b.field("10002", "Section"), QVariant("第1章"));
        QCOMPARE(b.field("10002", "Content"), QVariant("题目1-2"));
    }

    void writeCellsOutsideTheFieldsIsRefused_data()
    {
        QTest::addColumn<QuestionType>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // Column 0 is the number, which no edit may write.
        QTest::newRow("number column") << QuestionType::SingleChoice << 1 << 0;
        // Single choice has options A to D in columns 4 to 7, so column 8 lies outside them.
        QTest::newRow("beyond option D of single") << QuestionType::SingleChoice << 1 << 8;
        QTest::newRow("beyond answer of true/false") << QuestionType::TrueFalse << 1 << 4;
        // Rows count from 1, and multiple choice has 3, so rows 0 and 4 are both outside.
        QTest::newRow("row 0") << QuestionType::MultipleChoice << 0 << 1;
        QTest::newRow("row after the last") << QuestionType::MultipleChoice << 4 << 1;
        // Fill-in questions have no grid of their own, so any write to them is refused.
        QTest::newRow("fill-in") << QuestionType::FillIn << 1 << 1;
    }
    void writeCellsOutsideTheFieldsIsRefused()
    {
        QFETCH(QuestionType, type);
        QFETCH(int, row);
        QFETCH(int, col);
        LoadedBank b(smallBank());
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 QuestionBankEdits::writeCells(b.state, type, {{row, col, "x"}}));
        QCOMPARE(b.field("10001", "Section"), QVariant("第1章"));
    }

    // A bank that refuses a write leaves file, recordset and counts as they were.
    void refusedChangesLeaveEverythingAsItWas()
    {
        LoadedBank b(smallBank());
        // The bank aborts any update that sets Content to '坏'.
        b.exec("CREATE TRIGGER refuse_bad BEFORE UPDATE ON subjects WHEN NEW.Content='坏' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The bank aborts any renumbering of question 30009.
        b.exec("CREATE TRIGGER refuse_renumber BEFORE UPDATE OF subjectid ON subjects "
               "WHEN OLD.subjectid='30009' BEGIN SELECT RAISE(ABORT, 'refused'); END");

        // "好" alone would be stored; the abort on the second cell undoes the first as well.
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 QuestionBankEdits::writeCells(b.state, QuestionType::SingleChoice,
                                                               {{1, 2, "好"}, {2, 2, "坏"}}));
        QCOMPARE(b.field("10001", "Content"), QVariant("题目1-1"));
        b.state.rsSubjects.setAbsolutePosition(1);
        QCOMPARE(b.state.rsSubjects.text("Content"), QString("题目1-1"));
        // The recordset is left with no pending change, so later edits do not carry the refused
        // one.
        QVERIFY(!b.state.rsSubjects.hasPendingChange());

        // The renumbering of question 9 fails: the deletion of rows 2 to 3 is undone too.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, QuestionBankEdits::deleteRows(
                                                        b.state, QuestionType::TrueFalse, 2, 3));
        // The deletion would renumber the questions after it, 30009 among them; that abort undoes
        // the whole deletion, counts included.
        QCOMPARE(int(b.state.SJCount), 10);
        QCOMPARE(b.contents(3), range("题目3-", 1, 10));
        QCOMPARE(b.state.rsSubjects.recordCount(), 19);
        // Position 4 + 3 + 2 = 9 again holds the true/false question at row 2, one of the rows
        // whose deletion was undone.
        b.state.rsSubjects.setAbsolutePosition(4 + 3 + 2);
        QCOMPARE(b.state.rsSubjects.text("Content"), QString("题目3-2"));

        // Later changes work normally.
        QuestionBankEdits::writeCells(b.state, QuestionType::SingleChoice, {{1, 2, "好"}});
        QCOMPARE(b.field("10001", "Content"), QVariant("好"));
    }
};

QTEST_MAIN(TestAdminRules)
#include "tst_admin_rules.moc"
