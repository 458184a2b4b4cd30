#pragma once
// "New Model": the next model's name and units, asked by File New.

#include "core/NewModel.h"

#include "ui/DialogBase.h"

class CNewModel : public CDialogBase {
public:
    explicit CNewModel(wxWindow* parent);
    dravik::NewModelForm& Form() { return m_form; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    dravik::NewModelForm m_form;
};
