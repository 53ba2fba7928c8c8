#pragma once

#include <QList>
#include <QString>
#include <tuple>

// What other windows may ask of the question-bank editor's grid.
class QuestionGridEditor
{
public:
    virtual ~QuestionGridEditor() = default;
    virtual int currentTypeTab() const = 0; // 0 single, 1 multiple, 2 true/false
    virtual int gridRows() const = 0;       // including the fixed header row 0
    virtual int gridCols() const = 0;       // including the fixed number column 0
    virtual QString gridText(int row, int col) const = 0;
    virtual void gridGoTo(int row, int col) = 0; // current cell and top visible row
    virtual int gridCurrentRow() const = 0;
    virtual int gridCurrentCol() const = 0;
    // Makes another question-type tab current, as a click on it does: the grid shows that type.
    virtual void showTypeTab(int tab) = 0;
    virtual bool canEditQuestions() const = 0; // level may edit (not "一般用户")
    virtual int answerColumn() const = 0;      // the grid column of the key (答案)
    // Writes new texts into cells of the current tab as an in-grid edit would, all in one
    // transaction; the sequence-number column is refused. Returns false (and has shown its
    // message) when the bank refused; then nothing is written.
    virtual bool writeCells(const QList<std::tuple<int, int, QString>>& cells) = 0;
};
