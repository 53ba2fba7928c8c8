/*
 * Builds test question banks in memory and writes them to an encrypted bank file through the store
 * layer. The constructor shrinks the default paper and seeds two accounts. question and questions
 * append rows, with keyFor supplying valid keys. build then recreates the file and writes the
 * schema, users, questions and paper in one transaction. buildBank combines these steps for a bank
 * whose question texts are all the same.
 */
#include "BankBuilder.h"

#include "BankInit.h"
#include "paper/QuestionIds.h"
#include "store/BankSchema.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>

BankBuilder::BankBuilder() : paper(BankInit::defaultPaper())
{
    // The sample course's paper, smaller: 2/1/1/1 questions, two fixed papers.
    paper.Biaoti = QStringLiteral("测试课程");
    paper.SCNo = 2;
    paper.SMNo = 1;
    paper.SJNo = 1;
    paper.STNo = 1;
    paper.ZNo = 2;
    users = {{QStringLiteral("Guest"), QString(), QStringLiteral("一般用户")},
             {QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员")}};
}

QString BankBuilder::keyFor(int type, int sequence)
{
    switch (type) {
    case 1:
        // The key cycles A, B, C, D: sequence 5 gives (5-1)%4 = 0, which is A.
        return QString(QChar(u'A' + (sequence - 1) % 4));
    case 2: {
        static const char* keys[] = {"AB", "ACD", "BCE"};
        // Sequence 4 gives (4-1)%3 = 0, which is "AB".
        return QString::fromLatin1(keys[(sequence - 1) % 3]);
    }
    case 3:
        // Odd sequences get Y and even ones N.
        return sequence % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    default:
        return QStringLiteral("答案%1").arg(sequence);
    }
}

BankBuilder& BankBuilder::question(int type, int sequence, const QString& key,
                                   const QString& content, QStringList options)
{
    if (options.isEmpty() && (type == 1 || type == 2)) {
        // For example, type 2 with sequence 3 gets the five options 选项A3 to 选项E3.
        const int n = type == 1 ? 4 : 5;
        for (int i = 0; i < n; ++i)
            options << QStringLiteral("选项%1%2").arg(QChar(u'A' + i)).arg(sequence);
    }
    // The result of typeOfDigit is dereferenced without a check, so type must be one it accepts.
    rows.append({paper::questionIdText(*paper::typeOfDigit(type), sequence),
                 QStringLiteral("第1章"),
                 content.isEmpty() ? QStringLiteral("题目%1-%2").arg(type).arg(sequence) : content,
                 key, options});
    return *this;
}

BankBuilder& BankBuilder::questions(int type, int count)
{
    for (int s = 1; s <= count; ++s)
        question(type, s, keyFor(type, s));
    return *this;
}

QString BankBuilder::build(const QString& folder, const QString& password) const
{
    const QString path = store::BankSchema::filePath(folder);
    // The old file is removed so that CreateIfMissing always starts from an empty file.
    QFile::remove(path);
    store::Connection c(path, password, store::Connection::Mode::CreateIfMissing);
    store::BankSchema::create(c);
    store::Transaction t(c);
    // Users get ids 1, 2 and so on, in list order.
    for (int i = 0; i < users.size(); ++i)
        store::BankWriter::addUser(c, i + 1, users[i].name, users[i].password, users[i].faculty,
                                   store::PasswordHash::Cost::Minimum);
    for (const auto& q : rows)
        store::BankWriter::addQuestion(c, q);
    store::BankWriter::setPaper(c, paper, startPassword, keyDisp,
                                store::PasswordHash::Cost::Minimum);
    // Nothing is written unless this commit is reached.
    t.commit();
    return path;
}

QString buildBank(const QString& folder, const QString& text, int perType)
{
    // The folder is created here because build does not create missing folders.
    QDir().mkpath(folder);
    BankBuilder bank;
    for (int type = 1; type <= 4; ++type)
        for (int s = 1; s <= perType; ++s)
            bank.question(type, s, BankBuilder::keyFor(type, s), text);
    return bank.build(folder);
}
