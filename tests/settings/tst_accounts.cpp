// The account rules over a real bank file: names, adding with a hashed password, deleting with
// renumbering, levels, password changes, and the refusals for Guest and the own account.
#include "BankBuilder.h"
#include "settings/AccountBook.h"
#include "settings/AccountTexts.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/SharedState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using NameProblem = AccountBook::NameProblem;
using Refusal = AccountBook::Refusal;
using PasswordChange = AccountBook::PasswordChange;

namespace {

struct Row
{
    qlonglong userid;
    QString name;
    QString password; // as stored
    QString faculty;
};

// A loaded bank with the accounts Guest, admin, op1, op2, op3 (passwords "", "secret", "p1",
// "p2", "p3").
class AccountsFixture
{
public:
    AccountsFixture()
    {
        state.settings.programDir = dir.path();
        QFile::copy(templateBank(), state.bankPath());
        store::LoadConfiguration(state);
    }

    // The bank is built once (hashing its passwords takes a while) and copied for every case.
    static QString templateBank()
    {
        static QTemporaryDir folder;
        static const QString path = [] {
            BankBuilder bank;
            bank.users = {{"Guest", "", "一般用户"},
                          {"admin", "secret", "管理员"},
                          {"op1", "p1", "操作员"},
                          {"op2", "p2", "操作员"},
                          {"op3", "p3", "一般用户"}};
            bank.questions(1, 2);
            return bank.build(folder.path());
        }();
        return path;
    }

    // The accounts as the file holds them, read by a connection of its own.
    QList<Row> rows() const
    {
        store::Connection c(state.bankPath(), state.settings.dbPassword);
        store::Statement st(c, "SELECT userid, UserName, userpassword, Faculty FROM UserEdit "
                               "ORDER BY rowid");
        QList<Row> result;
        while (st.step())
            result.append({st.column(0).toLongLong(), st.column(1).toString(),
                           st.column(2).toString(), st.column(3).toString()});
        return result;
    }

    QTemporaryDir dir;
    store::SharedState state;
    AccountBook book{state};
};

QStringList namesOf(const QList<Row>& rows)
{
    QStringList names;
    for (const Row& r : rows)
        names << r.name;
    return names;
}

QList<qlonglong> idsOf(const QList<Row>& rows)
{
    QList<qlonglong> ids;
    for (const Row& r : rows)
        ids << r.userid;
    return ids;
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void newNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NameProblem>("problem");
        QTest::newRow("10 characters") << "abcdefghij" << NameProblem::None;
        QTest::newRow("10 Chinese characters") << "一二三四五六七八九十" << NameProblem::None;
        QTest::newRow("11 characters") << "abcdefghijk" << NameProblem::EmptyOrTooLong;
        QTest::newRow("10 characters outside the BMP")
            << QString("𠀀").repeated(10) << NameProblem::None;
        QTest::newRow("11 characters outside the BMP")
            << QString("𠀀").repeated(11) << NameProblem::EmptyOrTooLong;
        QTest::newRow("the unchanged hint")
            << "点击此处输入新增用户名" << NameProblem::EmptyOrTooLong;
        QTest::newRow("empty") << "" << NameProblem::EmptyOrTooLong;
        QTest::newRow("existing") << "op1" << NameProblem::Exists;
        QTest::newRow("existing Guest") << "Guest" << NameProblem::Exists;
        QTest::newRow("differs in case") << "OP1" << NameProblem::None;
        QTest::newRow("leading space") << " op1" << NameProblem::None;
        QTest::newRow("trailing space") << "op1 " << NameProblem::None;
    }
    void newNames()
    {
        QFETCH(QString, name);
        QFETCH(NameProblem, problem);
        AccountsFixture f;
        QCOMPARE(f.book.checkNewName(name), problem);
    }

    void addStoresTheHashAfterTheLastAccount()
    {
        AccountsFixture f;
        f.book.add("OP1", "操作员", "Geheim 1");
        f.book.add("empty", "一般用户", "");
        const QList<Row> rows = f.rows();
        QCOMPARE(namesOf(rows),
                 QStringList({"Guest", "admin", "op1", "op2", "op3", "OP1", "empty"}));
        QCOMPARE(idsOf(rows), QList<qlonglong>({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(rows[5].faculty, QString("操作员"));
        QVERIFY(!rows[5].password.contains("Geheim"));
        QVERIFY(rows[5].password.startsWith("$argon2id$"));
        QVERIFY(store::PasswordHash::verify(rows[5].password, "Geheim 1"));
        QVERIFY(!store::PasswordHash::verify(rows[5].password, "geheim 1"));
        QVERIFY(store::PasswordHash::verify(rows[6].password, ""));
        QVERIFY(!store::PasswordHash::verify(rows[6].password, " "));
        QCOMPARE(f.state.UserCount, 7);
        QCOMPARE(f.book.names().size(), 7);
    }

    void deleteRenumbersTheFollowingAccounts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("middle") << 3 << QStringList({"Guest", "admin", "op2", "op3"});
        QTest::newRow("last") << 5 << QStringList({"Guest", "admin", "op1", "op2"});
    }
    void deleteRenumbersTheFollowingAccounts()
    {
        QFETCH(int, position);
        QFETCH(QStringList, names);
        AccountsFixture f;
        const QString listText = f.book.at(position).name;
        QCOMPARE(f.book.remove(position, listText, "admin"), Refusal::None);
        const QList<Row> rows = f.rows();
        QCOMPARE(namesOf(rows), names);
        QCOMPARE(idsOf(rows), QList<qlonglong>({1, 2, 3, 4}));
        QCOMPARE(f.state.UserCount, 4);
        QCOMPARE(f.state.rsUsers.recordCount(), 4);
        QVERIFY(store::PasswordHash::verify(rows[3].password, position == 5 ? "p2" : "p3"));
    }

    void guestAndOwnAccountAreRefused_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("listText");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("own account") << 2 << "admin" << Refusal::OwnAccount;
        QTest::newRow("own name typed over Guest") << 1 << "admin" << Refusal::OwnAccount;
        QTest::newRow("Guest") << 1 << "Guest" << Refusal::Guest;
        QTest::newRow("typed name acts on Guest") << 1 << "op2" << Refusal::Guest;
    }
    void guestAndOwnAccountAreRefused()
    {
        QFETCH(int, position);
        QFETCH(QString, listText);
        QFETCH(Refusal, refusal);
        AccountsFixture f;
        const QList<Row> before = f.rows();
        QCOMPARE(f.book.remove(position, listText, "admin"), refusal);
        QCOMPARE(f.book.setLevel(position, listText, "admin", "管理员"), refusal);
        const QList<Row> after = f.rows();
        QCOMPARE(namesOf(after), namesOf(before));
        QCOMPARE(after[0].faculty, QString("一般用户"));
        QCOMPARE(after[1].faculty, QString("管理员"));
        QCOMPARE(f.state.UserCount, 5);
    }

    void levelChangeStoresTheLevel()
    {
        AccountsFixture f;
        QCOMPARE(f.book.setLevel(5, "op3", "admin", "管理员"), Refusal::None);
        QCOMPARE(f.rows()[4].faculty, QString("管理员"));
        QCOMPARE(f.book.at(5).faculty, QString("管理员"));
    }

    void passwordChange_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("entry1");
        QTest::addColumn<QString>("entry2");
        QTest::addColumn<PasswordChange>("result");
        QTest::addColumn<QString>("works"); // the password that opens the account afterwards
        QTest::newRow("changed") << 3 << "p1"
                                 << "Neu 2"
                                 << "Neu 2" << PasswordChange::Changed << "Neu 2";
        QTest::newRow("old differs in case") << 3 << "P1"
                                             << "x"
                                             << "x" << PasswordChange::WrongOld << "p1";
        QTest::newRow("entries differ") << 3 << "p1"
                                        << "x"
                                        << "y" << PasswordChange::EntriesDiffer << "p1";
        // In exam mode an account without a password cannot log in.
        QTest::newRow("empty new password") << 3 << "p1"
                                            << ""
                                            << "" << PasswordChange::EmptyInExamMode << "p1";
        QTest::newRow("Guest from empty") << 1 << ""
                                          << "gast"
                                          << "gast" << PasswordChange::Changed << "gast";
    }
    void passwordChange()
    {
        QFETCH(int, position);
        QFETCH(QString, oldPassword);
        QFETCH(QString, entry1);
        QFETCH(QString, entry2);
        QFETCH(PasswordChange, result);
        QFETCH(QString, works);
        AccountsFixture f;
        QCOMPARE(f.book.changePassword(position, oldPassword, entry1, entry2), result);
        const QString stored = f.rows()[position - 1].password;
        QVERIFY(!stored.isEmpty());
        QVERIFY(store::PasswordHash::verify(stored, works));
        // Stored as a hash, never as typed. (A short password may turn up inside a hash's
        // random text by chance, so that is not what is checked.)
        QVERIFY2(stored.startsWith(QLatin1String("$argon2")), qPrintable(stored));
        QVERIFY(stored != works);
    }

    void aNullPasswordIsTheEmptyPassword()
    {
        AccountsFixture f;
        {
            store::Connection c(f.state.bankPath(), f.state.settings.dbPassword);
            c.execute("UPDATE UserEdit SET userpassword=NULL WHERE UserName='op3'", {});
        }
        f.book.names();
        QCOMPARE(f.book.changePassword(5, "", "neu", "neu"), PasswordChange::Changed);
        QVERIFY(store::PasswordHash::verify(f.rows()[4].password, "neu"));
    }

    void texts()
    {
        const QChar CR(13);
        QCOMPARE(AccountTexts::deleteDescription("op1", "操作员"),
                 QString("用户 op1其权限为 操作员"));
        QCOMPARE(AccountTexts::deleteDescription("Guest", "一般用户"),
                 QString("默认用户为Guest，不能删除，只能修改其密码！"));
        QCOMPARE(AccountTexts::levelDescription("op1", "操作员"),
                 QString("用户op1") + CR + "现在权限为操作员" + CR + " 请选择修改后的权限。");
        QCOMPARE(AccountTexts::levelDescription("Guest", "一般用户"),
                 QString("Guest用户权限不能修改！"));
        QCOMPARE(AccountTexts::addQuestion("张三", "操作员"),
                 QString("您要增加用户张三，并且设置张三的权限为操作员吗？"));
        QCOMPARE(AccountTexts::addedReport("张三", "操作员", "abc"),
                 QString("已经增加用户张三，并且设置张三的权限为操作员。且密码为******"));
        QCOMPARE(AccountTexts::addedReport("张三", "管理员", ""),
                 QString("已经增加用户张三，并且设置张三的权限为管理员。且密码为空"));
    }
};

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
