#include "ui/ui_FamilyTypeEditDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "ui/FormWidgets.h"
#include "ui/UiText.h"

namespace Ui {

void FamilyTypeEditDlg::setupUi(QDialog* pDialog) {
    if (pDialog->objectName().isEmpty()) pDialog->setObjectName(QString::fromUtf8("FamilyTypeEditDlg"));
    pDialog->resize(500, 318);
    pDialog->setWindowTitle(carvel::Tr(L"族类型和参数"));

    label = carvel::Place<QLabel>(pDialog, "label", {20, 10, 141, 31});
    label->setText(carvel::Tr(L"请选择族类型:"));
    typecomboBox = carvel::Place<QComboBox>(pDialog, "typecomboBox", {20, 40, 451, 22});
    tableWidget = carvel::Place<QTableWidget>(pDialog, "tableWidget", {20, 80, 451, 192});
    // Wide enough for both buttons at the least width the style gives them; the right edge stays.
    buttonBox = carvel::Place<QDialogButtonBox>(pDialog, "buttonBox", {290, 280, 166, 23});
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Object names by which a journal presses them.
    buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QString::fromLatin1("okButton"));
    buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QString::fromLatin1("cancelButton"));

    QObject::connect(buttonBox, SIGNAL(accepted()), pDialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), pDialog, SLOT(reject()));
}

}  // namespace Ui
