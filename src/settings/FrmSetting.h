#pragma once

#include "forms/Form.h"

class AccountPanel;
class FindPanel;
class PasswordPanel;

// The settings window: one of three panels, chosen by SettingsPanel each time the window becomes
// active: the account tabs (1 to 3), the password change (4) or find and replace in the question
// editor's grid (5). It is created once and then only hidden, so its boxes keep their texts.
class Frm_Setting : public Form
{
    Q_OBJECT
public:
    explicit Frm_Setting(Context& context);
    void load() override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    void setUpPanel();
    void fitTo(QWidget* panel, int widthTwips, int heightTwips);
    void closeAndEnableEditor();

    AccountPanel* SST2;
    PasswordPanel* Pic1;
    FindPanel* Pic2;
    bool m_setUpPending = true;
};
