#pragma once

#include "BankBuilder.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/SharedState.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

// A bank with the given numbers of questions per type, asking the given numbers per paper.
inline BankBuilder examBank(const QList<int>& held, const QList<int>& asked, bool examMode = true)
{
    BankBuilder b;
    b.users = {b.users.first()};
    for (int t = 0; t < 4; ++t)
        b.questions(t + 1, held[t]);
    b.paper.SCNo = qint16(asked[0]);
    b.paper.SMNo = qint16(asked[1]);
    b.paper.SJNo = qint16(asked[2]);
    b.paper.STNo = qint16(asked[3]);
    b.paper.LxKs = examMode;
    return b;
}

// Marks of the bank file as stored: ids of the questions whose Choosen is set.
inline QSet<QString> storedMarks(const QString& bankPath)
{
    store::Connection c(bankPath, store::Settings::defaultDbPassword());
    store::Statement st(c, QStringLiteral("SELECT subjectid FROM subjects WHERE Choosen<>0"));
    QSet<QString> ids;
    while (st.step())
        ids.insert(st.column(0).toString());
    return ids;
}

inline void storeMarks(const QString& bankPath, const QStringList& ids)
{
    store::Connection c(bankPath, store::Settings::defaultDbPassword());
    for (const QString& id : ids)
        c.execute(QStringLiteral("UPDATE subjects SET Choosen=1 WHERE subjectid=?1"), {id});
}

// A question bank in a temporary program folder, its configuration loaded into a state.
struct LoadedBank
{
    explicit LoadedBank(const BankBuilder& bank, const QStringList& staleMarks = {})
    {
        state.settings.programDir = dir.path();
        state.settings.resultsDir = dir.filePath(QStringLiteral("考试结果"));
        bank.build(dir.path());
        storeMarks(state.bankPath(), staleMarks);
        store::LoadConfiguration(state);
    }

    QTemporaryDir dir;
    store::SharedState state;
};
