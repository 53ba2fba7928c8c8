#pragma once

#include "BankBuilder.h"
#include "TestHarness.h"
#include "answering/FrmBasic.h"
#include "paper/AnswerRules.h"
#include "store/LoadConfiguration.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// A paper of sc single-choice, sm multiple-choice, sj true/false and st fill-in questions over a
// bank that holds exactly those questions, sequence numbers 1..n per type.
inline BankBuilder paperBank(int sc, int sm, int sj, int st, bool examMode = false)
{
    BankBuilder b;
    b.paper.SCNo = qint16(sc);
    b.paper.SMNo = qint16(sm);
    b.paper.SJNo = qint16(sj);
    b.paper.STNo = qint16(st);
    b.paper.LxKs = examMode;
    b.questions(1, sc).questions(2, sm).questions(3, sj).questions(4, st);
    return b;
}

// Loads the bank and fills the paper arrays with the questions in bank order:
// QuestionIds[i] = type * 10000 + sequence, the bank's key as answer key.
inline void assembleInOrder(TestHarness& h)
{
    store::LoadConfiguration(h.state);
    int seq[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < h.state.paperConfig.totalQuestions(); ++i) {
        const int type = int(paper::typeAtIndex(i, h.state.paperConfig.asked()));
        const int s = ++seq[type];
        h.state.QuestionIds[i] = type * 10000 + s;
        h.state.AnswerKeys[i] = BankBuilder::keyFor(type, s);
    }
    h.state.DurationText = QStringLiteral("01:30:00");
    h.state.StartTime = h.state.ClockNow = h.clock.now();
}

inline Frm_Basic* showQuestionWindow(TestHarness& h)
{
    return qobject_cast<Frm_Basic*>(h.windows.show(QStringLiteral("Frm_Basic")));
}

// Presses CmdNext until question n is shown.
inline void goTo(Frm_Basic* w, TestHarness& h, int n)
{
    while (h.state.CurrentQuestion < n)
        control<QPushButton>(w, "CmdNext")->click();
}

// Names of the checked buttons among a window's children whose name starts with prefix.
inline QStringList checkedNames(QWidget* window, const QString& prefix)
{
    QStringList names;
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(prefix) && b->isChecked())
            names << b->objectName();
    names.sort();
    return names;
}

// Names of the visible answer controls: OptA, ChkA, OptJA groups and TCtext.
inline QStringList visibleGroups(Frm_Basic* w)
{
    QStringList groups;
    if (control<QRadioButton>(w, "OptA_0")->isVisibleTo(w))
        groups << QStringLiteral("OptA");
    if (control<QCheckBox>(w, "ChkA_0")->isVisibleTo(w))
        groups << QStringLiteral("ChkA");
    if (control<QRadioButton>(w, "OptJA_0")->isVisibleTo(w))
        groups << QStringLiteral("OptJA");
    if (control<QLineEdit>(w, "TCtext")->isVisibleTo(w))
        groups << QStringLiteral("TCtext");
    return groups;
}

// Runs the deletions an unload left pending.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
