// The template selection dialog of the new-family command: a click on a template is the choice.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class SelectTemplateDlg;
}

// The kinds of family the dialog offers; 0 is no choice.
enum EnSelectedTemplateType {
    EnSelectedTemplateType_None = 0,
    EnSelectedTemplateType_NormalComponent = 1,
    EnSelectedTemplateType_LinearComponent = 2,
    EnSelectedTemplateType_Column = 3,
    EnSelectedTemplateType_Door = 4,
    EnSelectedTemplateType_Window = 5,
    EnSelectedTemplateType_Elbow = 6,
    EnSelectedTemplateType_Tee = 7,
    EnSelectedTemplateType_Cross = 8,
    EnSelectedTemplateType_Transition = 9,
    EnSelectedTemplateType_Panel = 10,
    EnSelectedTemplateType_Beam = 11,
    EnSelectedTemplateType_Wall = 12,
    EnSelectedTemplateType_Mullion = 13,
    EnSelectedTemplateType_MullionProfile = 14,
    EnSelectedTemplateType_Profile = 15,
    EnSelectedTemplateType_Floor = 16,
    EnSelectedTemplateType_Roof = 17,
    EnSelectedTemplateType_Stair = 18,
    EnSelectedTemplateType_Railing = 19,
    EnSelectedTemplateType_FamilyBasedOnProfile = 20,
};

/*! A frameless modal dialog with the host's title bar. Clicking a template records its type,
    reports the choice and accepts; closing it any other way leaves the type 0. */
class SelectTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit SelectTemplateDlg(QWidget* parent = nullptr);
    ~SelectTemplateDlg() override;

    int GetTemplateType() const { return m_templateType; }

private slots:
    void SetTemplateType();

private:
    std::unique_ptr<Ui::SelectTemplateDlg> m_ui;
    int m_templateType = EnSelectedTemplateType_None;
};
