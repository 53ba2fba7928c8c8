#pragma once

#include "AnswerJournal.h"
#include "Connection.h"
#include "JournalState.h"
#include "QuestionSlots.h"
#include "Recordset.h"
#include "ResultsFile.h"
#include "SittingLock.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace store {

// The page the settings window shows when it is opened from the editor's menus: the three account
// tasks, the password change and the find/replace panel.
enum class SettingsPage : qint32 {
    None = 0,
    AddUser = 1,
    DeleteUser = 2,
    UserRights = 3,
    Password = 4,
    Find = 5
};

// Process-wide settings taken from the command line and the environment.
struct Settings
{
    QString programDir; // holds vexa.mdb and icon4.ico
    QString resultsDir; // where results files are written
    QString dbPassword = defaultDbPassword();
    bool adminFirst = false; // open the administrator login first
    QString lockPath;        // single-instance lock; empty = the per-user default
    double scale = 0;        // layout scale of the windows that cover the screen; 0 = fit it
    QString server;          // room server connection string (libpq); empty = no server

    static QString defaultDbPassword() { return QStringLiteral("718264"); }
    static QString defaultResultsDir();
};

// Copy of the configuration record.
struct PaperConfig
{
    QString Biaoti;
    qint16 SCNo = 0, SMNo = 0, SJNo = 0, STNo = 0;
    qint16 ZNo = 0;
    qint16 SCfs = 0, SMfs = 0, SJfs = 0, STfs = 0;
    bool ZFjs = false;
    qint16 JSsj = 0;
    bool LxKs = false;
    QString mima; // the stored hash of the start password

    int totalQuestions() const { return SCNo + SMNo + SJNo + STNo; }
    // Questions asked and points per question, by type in paper order.
    std::array<qint32, 4> asked() const { return {SCNo, SMNo, SJNo, STNo}; }
    std::array<qint32, 4> points() const { return {SCfs, SMfs, SJfs, STfs}; }
};

struct Candidate
{
    QString StudentNo;
    QString StudentName;
};

// The SQLite forms of the program's seven queries.
struct QueryTexts
{
    QString users;
    QString subjects;
    QString singleChoice;
    QString multipleChoice;
    QString trueFalse;
    QString fillIn;
    QString paper;
};

// The state every window shares. main() creates one and hands it to every window by reference.
struct SharedState
{
    Settings settings;

    Candidate candidate;
    PaperConfig paperConfig;

    qint32 SCCount = 0;
    qint32 SMCount = 0;
    qint16 SJCount = 0;
    qint16 STCount = 0;
    qint32 UserCount = 0;

    qint32 PaperIndex = 0;
    qint32 CurrentQuestion = 0;

    QuestionSlots<qint32> QuestionIds;
    QuestionSlots<QString> AnswerKeys;
    QuestionSlots<QString> MarkFlags;
    QuestionSlots<quint8> ChoiceMasks;
    QuestionSlots<QString> FillAnswers;
    QuestionSlots<QString> AnswerLetters;

    bool CountdownStarted = false;
    QDateTime StartTime;
    QDateTime ClockNow;

    QString DurationHours;
    QString DurationMinutes;
    QString DurationText;

    bool ConfigLoaded = false;
    QString CurrentFaculty;
    // The logged-in account as the login window's list shows it: the list index (its record
    // position in rsUsers is LoginIndex + 1) and the list text. Set on every successful login.
    qint32 LoginIndex = -1;
    QString LoginName;
    SettingsPage SettingsPanel = SettingsPage::None;
    qint32 TotalScore = 0;

    // The answer journal of an exam sitting, from the assembly of the paper until its result is
    // recorded; none in practice mode.
    std::unique_ptr<AnswerJournal> journal;
    // The candidate's sitting held for this program from the exam login until its row is
    // recorded, so no other program takes the same sitting.
    std::unique_ptr<SittingLock> sittingLock;
    // Called once a sitting's row is in the results file, before its journal goes (set when the
    // program sends rows to a room server): gets the row to the server exactly once.
    RowRecorded resultRecorded;
    // The sitting a login chose to continue: the exam window takes its paper instead of
    // assembling one.
    std::optional<JournalState> sittingToResume;
    // The paper and answers came from a journal: the question window opens at CurrentQuestion
    // with the marks as they are.
    bool sittingResumed = false;

    std::unique_ptr<Connection> cnBank;
    Recordset rsUsers;
    Recordset rsSubjects;
    Recordset rsPaper;
    QueryTexts queries;

    // Questions of each type in the bank, in paper order.
    std::array<qint32, 4> held() const { return {SCCount, SMCount, SJCount, STCount}; }

    QString bankPath() const;
    // Closes the question-bank connection and every recordset opened on it.
    void closeBank();
};

// Mark texts of the per-question mark array.
inline const QString kMarked = QStringLiteral("  *");
inline const QString kUnmarked = QStringLiteral("   ");

} // namespace store
