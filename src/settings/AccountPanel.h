#pragma once

#include "AccountBook.h"

#include <QWidget>

struct Context;
namespace store {
class StoreError;
}
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The account panel of the settings window: tabs to add an account, delete one and change one's
// level. Which account is logged in comes from the shared state; that account and "Guest" can be
// neither deleted nor given another level.
class AccountPanel : public QWidget
{
    Q_OBJECT
public:
    AccountPanel(Context& context, QWidget* parent);

    // Shows a tab and refills the account lists.
    void setUp(int tab);

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildAddTab();
    QWidget* buildDeleteTab();
    QWidget* buildLevelTab();
    QPushButton* cancelButton(int index);

    void refreshAccountLists();
    void updateCboName1();
    void updateCboName2();
    int positionOf(const QComboBox* list) const;
    void refuseStoreError(const QString& title, const store::StoreError& error);
    void onCmdAddUserClick();
    void onCmdDelUserClick();
    void onCmdFacultyClick();

    Context& ctx;
    AccountBook m_book;
    bool m_refreshing = false;

    QTabWidget* SST2;
    QLineEdit* TxtName;
    QLabel* LblFaculty;
    QRadioButton* OptAdd[3];
    QButtonGroup* m_addLevels;
    QPushButton* CmdAddUser;
    QComboBox* CboName1;
    QLabel* LblDes[2];
    QPushButton* CmdDelUser;
    QComboBox* CboName2;
    QRadioButton* OptFaculty[3];
    QButtonGroup* m_levels;
    QPushButton* CmdFaculty;
    QPushButton* CmdUserCancel[3];
};
