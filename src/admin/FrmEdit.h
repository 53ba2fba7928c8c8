#pragma once

#include "forms/Form.h"
#include "forms/QuestionGridEditor.h"
#include "paper/QuestionType.h"
#include "store/SharedState.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QuestionGrid;

// The question-bank editor: the single-choice, multiple-choice and true/false questions in a grid,
// one type per tab, edited in place through a floating cell editor, with adding and deleting of
// questions, and the menus that lead to the settings window, a new login, the start window or
// the end of the program.
class Frm_Edit : public Form, public QuestionGridEditor
{
    Q_OBJECT
public:
    explicit Frm_Edit(Context& context);
    void load() override;

    // QuestionGridEditor
    int currentTypeTab() const override;
    int gridRows() const override;
    int gridCols() const override;
    QString gridText(int row, int col) const override;
    void gridGoTo(int row, int col) override;
    int gridCurrentRow() const override;
    int gridCurrentCol() const override;
    void showTypeTab(int tab) override;
    int answerColumn() const override;
    bool canEditQuestions() const override;
    bool writeCells(const QList<std::tuple<int, int, QString>>& cells) override;

    // The grid fill procedures: each refills the whole grid with its type.
    void FillSCGrid();
    void FillSMGrid();
    void FillSJGrid();

public slots:
    void CmdAdd_Click();
    void CmdDel_Click();
    void CmdModify_Click();
    void MnuBack_Click();
    void MnuLogin_Click();
    void MnuPaper_Click();
    void MnuESC_Click();
    void MnuInsert_Click(int tab);
    void openSettings(store::SettingsPage panel);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Trigger { Character, Enter, DoubleClick, TabField };

    void activated(); // the steps each activation runs

    void buildMenus();
    void buildTabs();
    void fillGrid(paper::QuestionType type);
    void applyPermissions();
    bool editorAvailable() const;
    bool modifyState() const;
    paper::QuestionType currentType() const;
    void tabChanged(int tab);
    void selectFirstCell();
    void selectLastRow();
    void showRowAndCell(int tab, int row, int col);
    void copyToTabFields(const QString& text);
    QString currentCellText() const; // empty when the grid has no data cell

    void gridPressed();
    void gridReleased();
    void openCellEditor(Trigger trigger, const QString& text = {}, int tab = 0);
    QRect cellEditorRect() const;
    void placeCellEditor();
    bool rereadBank();
    void showStored();
    void commitCellEdit();
    void closeBankAndEnd();
    void hideSettings();
    void keepSettingsAbove();
    bool reportRefusal(const QString& what, const QString& reason);

    QMenuBar* menuBar;
    QMenu* MnuFile;
    QAction* MnuBack;
    QAction* MnuLogin;
    QAction* MnuPaper;
    QAction* MnuESC;
    QMenu* MnuREdit;
    QAction* MnuQuery;
    QAction* MnuRModify;
    QAction* MnuRDelete;
    QMenu* MnuRInsert;
    QAction* MnuSCEdit;
    QAction* MnuSMEdit;
    QAction* MnuSJEdit;
    QMenu* MnuUEdit;
    QAction* MnuAddUser;
    QAction* MnuDelUser;
    QAction* MnuUserF;
    QAction* MnuPWDModify;

    QuestionGrid* MFGList;
    QTabWidget* SST1;
    std::array<QLabel*, 3> Lbl1{};
    std::array<QLineEdit*, 3> Txt1{};
    std::array<QLabel*, 3> Lbl2{};
    std::array<QLineEdit*, 3> Txt2{};
    QPushButton* CmdAdd;
    QPushButton* CmdDel;
    QPushButton* CmdQuery;
    QLineEdit* TxtEdit;
    QPushButton* CmdModify;
    QLabel* LblState;

    qint32 PressRow = 0;
    qint32 ReleaseRow = 0;
    qint32 EditRow = 0;
    qint32 EditCol = 0;
    // The question type the cell editor was opened on.
    paper::QuestionType m_editType = paper::QuestionType::SingleChoice;
    bool m_committing = false;
    bool m_activationPending = false;
    bool m_tabChosenByFind = false; // the find window chose the tab since the last showing
};
