// The dialog of the paste to levels: every level of a document as a row with a check box.
#pragma once

#include <QDialog>
#include <memory>

#include "ui/CopyToLevelDlgExchangeData.h"

class QListWidget;
class QModelIndex;
class QPushButton;
class QtLevelItemWidget;

namespace vexa {
class IDocument;
class Level_Deprecated;
}  // namespace vexa

/*! Modal. The source level, when given, is marked "(源标高)"; OK hands the checked rows (exactly
    checked, not partly) to the exchange record, which the caller reads after exec() accepted. */
class QtCopyToLevelDlg : public QDialog {
    Q_OBJECT
public:
    QtCopyToLevelDlg(vexa::IDocument* pDocument, const vexa::Level_Deprecated* pSourceLevel, QWidget* parent = nullptr);
    ~QtCopyToLevelDlg() override;

    const CopyToLevelDlgExchangeData& GetExchangeData() const { return *m_opExchangeData; }

private slots:
    void OnOkButtonPressed();
    void OnCancelButtonPressed();
    void OnListWidgetClicked(const QModelIndex& index);

private:
    void SetupUi();
    void FillLevels(vexa::IDocument* pDocument, const vexa::Level_Deprecated* pSourceLevel);
    // The row widget of a list row; null, with the developer warning, when it is missing.
    QtLevelItemWidget* RowWidget(int row) const;

    std::unique_ptr<CopyToLevelDlgExchangeData> m_opExchangeData;
    QListWidget* m_pListWidget = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    int m_levelCount = 0;
};
