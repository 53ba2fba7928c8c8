#pragma once

#include "app/Form.h"

// The exam window.
class Frm_Exam : public Form
{
    Q_OBJECT
public:
    explicit Frm_Exam(Context& context);
    void load() override;
};
