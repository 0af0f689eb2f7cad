// The form of the family-type dialog: its widgets at fixed positions, texts translated.
#pragma once

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QTableWidget;

namespace Ui {

class FamilyTypeEditDlg {
public:
    // Builds the widgets on the dialog, which owns them from then on.
    void setupUi(QDialog* pDialog);

    QLabel* label = nullptr;
    QComboBox* typecomboBox = nullptr;
    QTableWidget* tableWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

}  // namespace Ui
