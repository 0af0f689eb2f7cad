// What the add-in's designer forms share: widgets placed at fixed positions.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "vexa/TitleBar.h"

namespace carvel {

// A new widget of the form, owned by its parent, with its object name and geometry.
template <class T>
T* Place(QWidget* pParent, const char* name, const QRect& geometry) {
    T* pWidget = new T(pParent);
    pWidget->setObjectName(QString::fromLatin1(name));
    pWidget->setGeometry(geometry);
    return pWidget;
}

/*! The frame of a frameless dialog's form: "verticalLayout_2" (margins 0, 0, 0, 10) holding the
    title bar "trax_title" over "verticalLayout", which takes the body. */
struct TitledForm {
    QVBoxLayout* pOuter = nullptr;
    ZmTitleBar* pTitleBar = nullptr;
    QVBoxLayout* pBody = nullptr;
};

inline TitledForm BuildTitledForm(QDialog* pDialog, const QMargins& bodyMargins) {
    TitledForm form;
    form.pOuter = new QVBoxLayout(pDialog);
    form.pOuter->setObjectName(QStringLiteral("verticalLayout_2"));
    form.pOuter->setContentsMargins(0, 0, 0, 10);
    form.pTitleBar = new ZmTitleBar(pDialog, QString());
    form.pTitleBar->setObjectName(QStringLiteral("trax_title"));
    form.pOuter->addWidget(form.pTitleBar);
    form.pBody = new QVBoxLayout();
    form.pBody->setObjectName(QStringLiteral("verticalLayout"));
    form.pBody->setContentsMargins(bodyMargins);
    form.pOuter->addLayout(form.pBody);
    return form;
}

// The host's look on a frameless dialog: its style sheet, and a title bar of text only.
inline void ShowHostTitle(QDialog* pDialog, ZmTitleBar* pTitleBar, const QString& text) {
    pDialog->setStyleSheet(ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    pTitleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pTitleBar->setIconVisible(false);
    pTitleBar->setMaxButtonVisible(false);
    pTitleBar->setMinButtonVisible(false);
    pTitleBar->setText(text);
    pDialog->setProperty("use_trax_title", true);
}

}  // namespace carvel
