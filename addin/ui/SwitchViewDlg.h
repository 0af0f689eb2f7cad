// The go-to-view dialog: lists model views and returns the one the user opens.
#pragma once

#include <QDialog>
#include <QPoint>
#include <vector>

#include "vexa/Core.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class ZmTitleBar;

namespace vexa {
class IModelView;
}

/*! Modal and frameless. Read GetSelectedViewId only after exec() answered accepted. */
class SwitchViewDlg : public QDialog {
    Q_OBJECT
public:
    explicit SwitchViewDlg(const std::vector<vexa::IModelView*>& views, QWidget* parent = nullptr);
    ~SwitchViewDlg() override;

    vexa::ElementId GetSelectedViewId() const { return m_selectedViewId; }

private slots:
    void OnClick_openView();
    void OnDoubleClicked_OpenView(QListWidgetItem* item);
    void onMoveRequested(QPoint cursorPos, QPoint offset);

private:
    void SetupUi();
    void FillViewList(const std::vector<vexa::IModelView*>& views);

    ZmTitleBar* m_pTitleBar = nullptr;
    QListWidget* m_viewList = nullptr;
    QPushButton* m_bnOpenView = nullptr;
    QPushButton* m_bnCancel = nullptr;
    vexa::ElementId m_selectedViewId;
};
