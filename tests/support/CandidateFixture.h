#pragma once

#include "BankBuilder.h"
#include "TestHarness.h"
#include "platform/ScreenText.h"
#include "platform/SingleInstance.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSet>

// A bank with enough questions for its papers, in exam mode or practice mode.
inline BankBuilder candidateBank(bool examMode = true)
{
    BankBuilder b;
    b.paper.LxKs = examMode;
    b.questions(1, 4).questions(2, 2).questions(3, 2).questions(4, 2);
    return b;
}

// Records the name of every window that gets shown while it lives.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QSet<QString> names;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<Form*>(object))
            names.insert(object->objectName());
        return false;
    }
};

// Makes the harness's program see another running copy: its single-instance check is replaced by
// one on a lock that is already held.
class OtherCopyRunning
{
public:
    explicit OtherCopyRunning(TestHarness& h)
        : m_lockPath(h.dir.filePath(QStringLiteral("other-copy.lock"))), m_held(m_lockPath)
    {
        m_held.tryLock(0);
        auto instance = std::make_unique<platform::SingleInstance>(m_lockPath);
        auto context =
            std::make_unique<Context>(Context{h.state, h.dialogs, h.clock, h.windows, *instance});
        h.windows.setContext(context.get());
        h.context = std::move(context);
        h.instance = std::move(instance);
    }

private:
    QString m_lockPath;
    QLockFile m_held;
};

// Types the candidate's number and name into the start window and clicks "登录".
inline void logIn(TestHarness& h, const QString& number, const QString& name)
{
    h.control<QLineEdit>(QStringLiteral("Frm_Start"), QStringLiteral("Text1"))->setText(number);
    h.control<QLineEdit>(QStringLiteral("Frm_Start"), QStringLiteral("Text2"))->setText(name);
    h.control<QPushButton>(QStringLiteral("Frm_Start"), QStringLiteral("CmdStart"))->click();
}

// Logs in as above and answers Yes to the question that asks the candidate to check both.
inline void logInConfirmed(TestHarness& h, const QString& number, const QString& name)
{
    h.dialogs.queueAnswer(platform::Answer::Yes);
    logIn(h, number, name);
}

// In the paper-selection window: picks the paper at list position item, clicks "确定" and answers
// Yes to the question that asks whether it is the right paper.
inline void choosePaper(TestHarness& h, int item)
{
    h.control<QComboBox>(QStringLiteral("Frm_Index"), QStringLiteral("CboChoose"))
        ->setCurrentIndex(item);
    h.dialogs.queueAnswer(platform::Answer::Yes);
    h.control<QPushButton>(QStringLiteral("Frm_Index"), QStringLiteral("CmdEnter"))->click();
}
