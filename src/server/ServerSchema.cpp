/*
 * Creates and upgrades the server's tables in numbered steps. upgrade first makes the schema and
 * the version table in a transaction of their own, then for each version from 1 to the latest
 * opens a transaction that reads the recorded version and applies the step only when that version
 * is lower, noting it in the same transaction. Every transaction begins with a transaction-local
 * statement timeout and the advisory transaction lock, so a second run waits at BEGIN until the
 * first commits or rolls back, then sees the steps already noted and skips them.
 */
#include "server/ServerSchema.h"

#include "server/PgConnection.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace server::ServerSchema {

namespace {

// Schema changes may take longer than a candidate's statement.
constexpr int kStepTimeoutMs = 60000;
// The advisory lock that keeps two upgrades from running at once ("orlv" as a number).
const QString kUpgradeLock = QStringLiteral("SELECT pg_advisory_xact_lock(1869771894)");

// Each role is made only when pg_roles lacks it, since CREATE ROLE fails for a role that exists,
// and roles belong to the whole PostgreSQL cluster rather than to one database.
const QString kCreateRoles = QStringLiteral(R"(
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'orlivane_exam_pc') THEN
    CREATE ROLE orlivane_exam_pc LOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'orlivane_proctor') THEN
    CREATE ROLE orlivane_proctor LOGIN;
  END IF;
END
$$;
)");

// Step n brings version n - 1 to n. A step is only ever appended, never changed.
const QStringList& steps()
{
    // A step's place in this list is its version: steps()[version - 1]. The exam PC role gets
    // INSERT on named columns only, so id and received_at always take their defaults; step 3
    // grants its new column separately because a column grant names only columns that exist when
    // it runs.
    static const QStringList all{
        // 1: results and progress events.
        kCreateRoles + QStringLiteral(R"(
REVOKE ALL ON SCHEMA orlivane FROM PUBLIC;
GRANT USAGE ON SCHEMA orlivane TO orlivane_exam_pc, orlivane_proctor;
CREATE TABLE orlivane.results (
  sitting_id uuid PRIMARY KEY,
  student_no text NOT NULL,
  student_name text NOT NULL,
  single integer NOT NULL,
  multiple integer NOT NULL,
  true_false integer NOT NULL,
  fill_in integer NOT NULL,
  total integer NOT NULL,
  paper text NOT NULL,
  submitted text NOT NULL,
  ip_address text NOT NULL,
  host_name text NOT NULL,
  received_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE orlivane.progress (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sitting_id uuid,
  host_name text NOT NULL,
  student_no text NOT NULL,
  student_name text NOT NULL,
  paper text NOT NULL,
  answered integer NOT NULL,
  question_count integer NOT NULL,
  seconds_left integer NOT NULL,
  state text NOT NULL CHECK (state IN ('logged_in', 'answering', 'submitted')),
  received_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX progress_latest ON orlivane.progress (host_name, student_no, student_name, id DESC);
REVOKE ALL ON orlivane.results, orlivane.progress FROM PUBLIC;
GRANT INSERT (sitting_id, student_no, student_name, single, multiple, true_false, fill_in, total,
              paper, submitted, ip_address, host_name) ON orlivane.results TO orlivane_exam_pc;
GRANT INSERT (sitting_id, host_name, student_no, student_name, paper, answered, question_count,
              seconds_left, state) ON orlivane.progress TO orlivane_exam_pc;
GRANT SELECT ON orlivane.results, orlivane.progress TO orlivane_proctor;
)"),
        // 2: the published bank.
        QStringLiteral(R"(
CREATE TABLE orlivane.bank (
  version integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  sha256 text NOT NULL,
  content bytea NOT NULL,
  published_at timestamptz NOT NULL DEFAULT now()
);
REVOKE ALL ON orlivane.bank FROM PUBLIC;
GRANT SELECT ON orlivane.bank TO orlivane_exam_pc, orlivane_proctor;
GRANT SELECT ON orlivane.schema_version TO orlivane_proctor;
)"),
        // 3: the times each sitting was taken up again (续考次数); none for earlier rows.
        QStringLiteral(R"(
ALTER TABLE orlivane.results ADD COLUMN resumes integer CHECK (resumes >= 0);
GRANT INSERT (resumes) ON orlivane.results TO orlivane_exam_pc;
)"),
    };
    return all;
}

// A fresh 60-second deadline per statement, so a slow step does not use up the time of the
// statements after it.
QDeadlineTimer stepDeadline()
{
    return QDeadlineTimer(kStepTimeoutMs);
}

// Runs `work` in one transaction holding the upgrade lock; rolled back when it fails.
template <typename Work> base::Result<> inTransaction(PgConnection& c, Work work)
{
    // BEGIN, the local timeout (in milliseconds, ending with the transaction) and the lock go in
    // one call; if it fails, its error is returned and work never runs.
    if (auto begun =
            c.run(QStringLiteral("BEGIN; SET LOCAL statement_timeout = %1; ").arg(kStepTimeoutMs) +
                      kUpgradeLock,
                  stepDeadline());
        !begun)
        return begun;
    // The rollback's own result is dropped so the caller sees the error of the work that failed.
    if (auto done = work(); !done) {
        (void)c.run(QStringLiteral("ROLLBACK"), stepDeadline());
        return done;
    }
    // A failed commit is returned as the step's failure.
    return c.run(QStringLiteral("COMMIT"), stepDeadline());
}

} // namespace

int latestVersion()
{
    return static_cast<int>(steps().size());
}

base::Result<int> upgrade(PgConnection& c)
{
    // Made with IF NOT EXISTS inside the locked transaction, so a first run and a re-run both pass
    // here before any step.
    if (auto made = inTransaction(c,
                                  [&c] {
                                      return c.run(
                                          QStringLiteral("CREATE SCHEMA IF NOT EXISTS orlivane; "
                                                         "CREATE TABLE IF NOT EXISTS "
                                                         "orlivane.schema_version (version integer "
                                                         "PRIMARY KEY, applied_at timestamptz NOT "
                                                         "NULL DEFAULT now())"),
                                          stepDeadline());
                                  });
        !made)
        return base::fail(made.error());
    // Stays -1 until the first step's transaction reads the version, so the value returned is the
    // one seen under the lock at the start.
    int before = -1;
    for (int version = 1; version <= latestVersion(); ++version) {
        auto stepped = inTransaction(c, [&]() -> base::Result<> {
            auto current = c.exec(
                QStringLiteral("SELECT coalesce(max(version), 0) FROM orlivane.schema_version"), {},
                stepDeadline());
            if (!current)
                return base::fail(current.error());
            // An empty version table gives 0 through coalesce, so a new database runs every step;
            // a missing row would give empty text and also 0.
            const int have = current->rows.value(0).value(0).toInt();
            if (before < 0)
                before = have;
            // Already applied: on a database at version 2, versions 1 and 2 commit an empty
            // transaction and only 3 runs.
            if (have >= version)
                return {};
            // The step and its version row share the transaction, so either both are kept or
            // neither.
            if (auto done = c.run(steps()[version - 1], stepDeadline()); !done)
                return done;
            auto noted =
                c.exec(QStringLiteral("INSERT INTO orlivane.schema_version(version) VALUES ($1)"),
                       {version}, stepDeadline());
            if (!noted)
                return base::fail(noted.error());
            return {};
        });
        // Keeps the failure's kind and detail but names the versions: a failing step 3 reports
        // that version 2 was kept.
        if (!stepped)
            return base::fail(stepped.error().kind,
                              QStringLiteral("服务器数据结构升级到第 %1 版失败，已保留第 %2 版。")
                                  .arg(version)
                                  .arg(version - 1),
                              stepped.error().detail);
    }
    // An up-to-date database returns latestVersion(), 3 with the steps here.
    return before;
}

} // namespace server::ServerSchema
