// The work-plane dialog: a level or reference plane by name, or a plane to pick.
#pragma once

#include <QDialog>
#include <QPoint>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ZmTitleBar;

// Filled by the tool before the dialog runs, written back by the dialog.
struct SetupWorkPlaneDlgExchangeData {
    std::vector<std::wstring> workPlaneNames;
    // In: the row to show, -1 for none. Out: the row chosen when accepted.
    int selectIndex = -1;
    // Out: 0 nothing chosen, 1 by name, 2 pick a plane.
    int settingType = 0;
};

namespace cmds {

/*! Modal and frameless; the record is borrowed for the dialog's lifetime. */
class SetupWorkPlaneDlg : public QDialog {
    Q_OBJECT
public:
    SetupWorkPlaneDlg(SetupWorkPlaneDlgExchangeData* pData, QWidget* parent = nullptr);
    ~SetupWorkPlaneDlg() override;

public slots:
    void accept() override;
    void reject() override;
    virtual void currentIndexChanged(int index);
    void onRbWorkPlaneNamesClicked();
    void onRbPickPlaneClicked();

private slots:
    void onMoveRequested(QPoint cursorPos, QPoint offset);

private:
    void SetupUi();

    SetupWorkPlaneDlgExchangeData* m_pData;
    ZmTitleBar* m_pTitleBar = nullptr;
    QGroupBox* m_pGroup = nullptr;
    QRadioButton* m_pRbWorkPlaneNames = nullptr;
    QComboBox* m_pCbWorkPlaneNames = nullptr;
    QRadioButton* m_pRbPickPlane = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
};

}  // namespace cmds
