#pragma once

#include "GridSearch.h"

#include <QWidget>
#include <optional>

struct Context;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QuestionGridEditor;

// The find panel of the settings window: finds a text in the question editor's grid and, for
// levels that may edit questions, replaces it there.
class FindPanel : public QWidget
{
    Q_OBJECT
public:
    FindPanel(Context& context, QWidget* parent);

    // The direction entries, the scope of the editor's current tab and the find-only layout.
    void setUp();

signals:
    void closeRequested();

private:
    QuestionGridEditor* editor() const;
    GridSearch::Options options() const;
    GridSearch::Options replaceOptions(const QuestionGridEditor* editor) const;
    int scopeTab() const;
    QuestionGridEditor* editorShowingScope();
    bool mayReplace(QuestionGridEditor* editor);
    bool onLastMatch(QuestionGridEditor* editor) const;
    void findInGrid(QuestionGridEditor* editor, bool afterCurrent,
                    const GridSearch::Options& options);
    void notFound();

    void onCmdFindClick();
    void onCmdReplace1Click();
    void onCmdReplace2Click();
    void onCmdReplace3Click();

    Context& ctx;
    struct Match
    {
        int tab = 0;
        GridSearch::Cell cell;
    };
    std::optional<Match> m_last; // the cell the last search or replacement stopped on

    QLabel* LblQuery;
    QLineEdit* TxtQuery;
    QLabel* LblQuery2;
    QLineEdit* TxtReplace;
    QLabel* LblDirection;
    QComboBox* CboQuery;
    QCheckBox* ChkQuery1;
    QCheckBox* CheckQuery2;
    QCheckBox* ChkKeyColumn;
    QGroupBox* FraScope;
    QRadioButton* OptS[3];
    QPushButton* CmdFind;
    QPushButton* CmdBack;
    QPushButton* CmdReplace1;
    QPushButton* CmdReplace2;
    QPushButton* CmdReplace3;
};
