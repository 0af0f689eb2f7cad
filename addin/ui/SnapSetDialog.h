// The dialog "捕捉设置": edits the host's global snap settings.
#pragma once

#include <QDialog>
#include <QPoint>
#include <vector>

#include "vexa/Core.h"

namespace Ui {
class SnapSetDialog;
}

namespace vexa {
class ISnapSettings;
}

/*! Shows the global snap settings when it opens and writes all of them, checked, on "确定".
    "恢复默认值" only shows the defaults; they are written by "确定" like any other entry. */
class SnapSetDialog : public QDialog {
    Q_OBJECT

public:
    explicit SnapSetDialog(QWidget* parent = nullptr);
    ~SnapSetDialog() override;

    Ui::SnapSetDialog* GetForm() const { return m_opUi.get(); }

public slots:
    void OKButtonPushed();
    void CancelButtonPushed();
    void SelectAllButtonPushed();
    void DeselecAllButtonPushed();
    void SetGlobalAngleAndLength();
    void SetDefaultAngleAndLengthValue();
    void SetAngleValue(std::vector<double>& angleValue);
    void SetLengthValue(std::vector<double>& lengthValue);
    void SetIsEnableSnap();
    void SetIsAngleSnap();
    void SetIsLengthSnap();

private:
    void InitFromSnapSettings();
    // Every control but the two lists.
    void ShowSettings(const vexa::ISnapSettings& settings);
    void SetSnapControlsEnabled(bool enabled);
    void SetAllSnapObjectsChecked(bool checked);
    void MoveByTitleBar(const QPoint& globalPos, const QPoint& offset);

    vexa::OwnerPtr<Ui::SnapSetDialog> m_opUi;
};
