/*
 * Builds a new bank in a temporary file next to the target and renames it over the target only
 * after one transaction has written the schema, accounts, configuration record and questions.
 * create first checks the options and the target. It then fills Result with the passwords actually
 * used (random ones when the options leave them empty) and the per-type question counts, so the
 * caller can report them. defaultPaper and sampleQuestions supply the defaults.
 */
#include "BankInit.h"

#include "QuestionFile.h"
#include "RandomPassword.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>

store::PaperConfig BankInit::defaultPaper()
{
    store::PaperConfig p;
    p.Biaoti = QStringLiteral("计算机应用基础");
    p.LxKs = true;
    p.ZNo = 3;
    p.SCNo = 20;
    p.SMNo = 10;
    p.SJNo = 10;
    p.STNo = 5;
    p.SCfs = 2;
    p.SMfs = 3;
    p.SJfs = 1;
    p.STfs = 2;
    p.JSsj = 90;
    p.ZFjs = false;
    return p;
}

QList<store::BankWriter::Question> BankInit::sampleQuestions()
{
    return QuestionFile::read(QStringLiteral(":/orlivane-bank/sample_questions.tsv"));
}

BankInit::Result BankInit::create(const Options& o)
{
    if (o.dbPassword.isEmpty())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("数据库密码为空：题库文件必须加密，请设置 ORLIVANE_DB_PASSWORD "
                           "或不设置它而使用默认密码。"));
    Result r;
    r.path = QFileInfo(store::BankSchema::filePath(o.dir)).absoluteFilePath();
    const QFileInfo target(r.path);
    // An existing target without force ends here untouched; with force, a folder at that path
    // still fails on the next check.
    if (target.exists() && !o.force)
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("题库文件“%1”已经存在，没有做任何改动。要用新题库替换它，"
                           "请加上 --force。")
                .arg(r.path));
    if (target.isDir())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("“%1”是一个文件夹，不能用题库文件替换它。").arg(r.path));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(o.dir))
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法创建文件夹“%1”。").arg(o.dir));

    r.paper = defaultPaper();
    r.adminGenerated = o.adminPassword.isEmpty();
    r.adminPassword = r.adminGenerated ? RandomPassword::generate() : o.adminPassword;
    r.startGenerated = o.startPassword.isEmpty();
    r.startPassword = r.startGenerated ? RandomPassword::generate() : o.startPassword;
    r.counts = QuestionFile::countByType(o.questions);

    // The XXXXXX is replaced by a unique suffix; the temporary file sits in the target's folder so
    // the later rename stays on one file system.
    QTemporaryFile temp(
        QDir(o.dir).filePath(store::BankSchema::fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open())
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法在文件夹“%1”中创建文件：%2").arg(o.dir, temp.errorString()));
    // Closed so the database connection can open the file by name; the file itself remains until
    // temp is destroyed.
    temp.close();
    {
        // Scoped so the connection is closed before the file is renamed.
        store::Connection c(temp.fileName(), o.dbPassword,
                            store::Connection::Mode::CreateIfMissing);
        store::Transaction t(c);
        store::BankSchema::create(c);
        // Guest gets userid 1 and an empty password, and admin gets userid 2, matching the 1..n
        // numbering with Guest first that Accounts and BankCheck expect.
        store::BankWriter::addUser(c, 1, QStringLiteral("Guest"), QString(),
                                   QStringLiteral("一般用户"));
        store::BankWriter::addUser(c, 2, QStringLiteral("admin"), r.adminPassword,
                                   QStringLiteral("管理员"));
        store::BankWriter::setPaper(c, r.paper, r.startPassword, false);
        for (const auto& q : o.questions)
            store::BankWriter::addQuestion(c, q);
        t.commit();
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(r.path.toStdU16String()), error);
    // On failure temp still owns the file under its temporary name and deletes it when it goes out
    // of scope, leaving any old bank in place.
    if (error)
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法把新题库保存为“%1”：%2")
                                    .arg(r.path, QString::fromLocal8Bit(error.message().c_str())));
    // The owner may read and write; group and others may only read.
    QFile::setPermissions(r.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return r;
}
