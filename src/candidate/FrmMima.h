#pragma once

#include "forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The exam start-password window: a last check of number, name and paper, then the password
// the proctor announces opens the exam.
class Frm_mima : public Form
{
    Q_OBJECT
public:
    explicit Frm_mima(Context& context);
    void load() override;

private slots:
    void onCommand1Click();
    void onCommand2Click();

private:
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
};
