/*
 * Builds an encrypted question bank for the benchmarks, once per process, and opens raw keyed
 * SQLCipher handles on bank files. folder() runs build the first time it is called, and bankPath()
 * reaches it through folder(). build creates the schema and then writes two accounts, kPerType
 * questions for each of the four types and a paper configuration in one transaction. openRaw keys
 * a connection the way the program does and leaves closing the handle to the caller.
 */
#include "BenchBank.h"

#include "BankInit.h"
#include "paper/QuestionIds.h"
#include "store/BankSchema.h"
#include "store/BankWriter.h"
#include "store/Connection.h"
#include "store/FileKey.h"

#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

namespace BenchBank {

namespace {

// Everything after the schema is written inside one transaction, and the commit on the last line
// writes all of it together.
void build(const QString& dir)
{
    store::Connection c(store::BankSchema::filePath(dir), password(),
                        store::Connection::Mode::CreateIfMissing);
    store::BankSchema::create(c);
    store::Transaction t(c);
    store::BankWriter::addUser(c, 1, QStringLiteral("Guest"), QString(),
                               QStringLiteral("一般用户"));
    store::BankWriter::addUser(c, 2, QStringLiteral("admin"), QStringLiteral("bench"),
                               QStringLiteral("管理员"));
    // The key is chosen by type - 1, so every question of type 2 gets "ACD" and every question of
    // type 4 gets "答案".
    static const char* keys[] = {"A", "ACD", "Y", "答案"};
    for (int type = 1; type <= 4; ++type) {
        for (int s = 1; s <= kPerType; ++s) {
            QStringList options;
            // Only types 1 and 2 have options: four for type 1 and five for type 2. Types 3 and 4
            // get an empty list.
            if (type <= 2)
                for (int k = 0; k < (type == 1 ? 4 : 5); ++k)
                    options << QStringLiteral("第%1个选项的文字，长度与真实题目相近").arg(k + 1);
            // The section cycles through twelve chapters as s % 12 + 1, so s = 12 gives chapter 1
            // and s = 13 gives chapter 2.
            store::BankWriter::addQuestion(
                c, {paper::questionIdText(paper::typeAt(type - 1), s),
                    QStringLiteral("第%1章").arg(s % 12 + 1),
                    QStringLiteral("这是第%1类的第%2道题目，题干的长度与真实题库中的题目相近。")
                        .arg(type)
                        .arg(s),
                    QString::fromUtf8(keys[type - 1]), options});
        }
    }
    // The sample course's paper with 25 questions of each type, one point each.
    store::PaperConfig p = BankInit::defaultPaper();
    p.SCNo = p.SMNo = p.SJNo = p.STNo = 25;
    p.SCfs = p.SMfs = p.SJfs = p.STfs = 1;
    store::BankWriter::setPaper(c, p, QStringLiteral("bench"), false);
    t.commit();
}

} // namespace

const QString& folder()
{
    static QTemporaryDir dir;
    // The comma expression runs build exactly once, on the first call. C++ initializes
    // function-local statics once, in declaration order, so dir exists before build uses its path.
    static const bool built = (build(dir.path()), true);
    (void)built;
    static const QString path = dir.path();
    return path;
}

QString bankPath()
{
    return store::BankSchema::filePath(folder());
}

QString password()
{
    return store::Settings::defaultDbPassword();
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    // No return codes are checked, and the file is created if it does not exist.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    // An existing file is keyed with the key derived from its salt, as the program keys it; a
    // new one with the password.
    QByteArray literal = store::FileKey::keyLiteral(path, password().toUtf8());
    // An empty literal selects the quoted password; otherwise the derived literal goes in double
    // quotes.
    QByteArray pragma = literal.isEmpty() ? "PRAGMA key='" + password().toUtf8() + "'"
                                          : "PRAGMA key=\"" + literal + "\"";
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    store::FileKey::wipe(literal);
    store::FileKey::wipe(pragma);
    return db;
}

} // namespace BenchBank
