// What a shown dialog draws cut off: labels and buttons whose text does not fit the part of them
// that is seen, and title bars whose buttons are missing or squeezed.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "vexa/TitleBar.h"

namespace fixtures {

// The part of a widget that its parents let be seen, in the dialog's coordinates.
inline QRect SeenRect(const QWidget* pWidget, const QWidget* pDialog) {
    QRect seen(pWidget->mapTo(pDialog, QPoint(0, 0)), pWidget->size());
    for (const QWidget* p = pWidget->parentWidget(); p && p != pDialog; p = p->parentWidget())
        seen &= QRect(p->mapTo(pDialog, QPoint(0, 0)), p->size());
    return seen & pDialog->rect();
}

inline QSize LabelTextSize(const QLabel* pLabel) {
    if (pLabel->textFormat() == Qt::RichText || (pLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(pLabel->text()))) {
        QTextDocument document;
        document.setDefaultFont(pLabel->font());
        document.setDocumentMargin(0);
        document.setHtml(pLabel->text());
        return document.size().toSize();
    }
    return pLabel->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), pLabel->alignment(), pLabel->text()).size();
}

inline std::string Name(const QWidget* pWidget) {
    return pWidget->objectName().toStdString() + " \"" +
           (qobject_cast<const QLabel*>(pWidget) ? qobject_cast<const QLabel*>(pWidget)->text()
                                                   : qobject_cast<const QAbstractButton*>(pWidget)
                                                         ? qobject_cast<const QAbstractButton*>(pWidget)->text()
                                                         : QString())
               .toStdString() +
           "\"";
}

inline std::string SizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

/*! One line per fault of a shown, laid-out dialog. A widget wholly out of sight (placed outside
    the dialog on purpose) shows nothing cut and is left out. */
inline std::vector<std::string> WidgetsThatDoNotFit(const QWidget& dialog) {
    std::vector<std::string> faults;
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>()) {
        if (!pLabel->isVisibleTo(&dialog) || pLabel->text().isEmpty()) continue;
        const QSize needed = LabelTextSize(pLabel);
        const QRect seenRect = SeenRect(pLabel, &dialog);
        if (seenRect.isEmpty()) continue;
        const QSize seen = seenRect.size().boundedTo(pLabel->contentsRect().size());
        if (needed.width() > seen.width() || needed.height() > seen.height())
            faults.push_back("label " + Name(pLabel) + " needs " + SizeText(needed) + ", shows " + SizeText(seen));
    }
    for (const QAbstractButton* pButton : dialog.findChildren<QAbstractButton*>()) {
        if (!pButton->isVisibleTo(&dialog) || pButton->text().isEmpty()) continue;
        // The width its style asks for the text, the icon and the padding around them.
        const QSize text = pButton->fontMetrics().size(Qt::TextShowMnemonic, pButton->text());
        const QSize needed(std::max(text.width(), pButton->sizeHint().width()), text.height());
        const QRect seenRect = SeenRect(pButton, &dialog);
        if (seenRect.isEmpty()) continue;
        const QSize seen = seenRect.size();
        if (needed.width() > seen.width() || needed.height() > seen.height())
            faults.push_back("button " + Name(pButton) + " needs " + SizeText(needed) + ", shows " + SizeText(seen));
    }
    for (const ZmTitleBar* pBar : dialog.findChildren<ZmTitleBar*>()) {
        if (!pBar->isVisibleTo(&dialog)) {
            faults.push_back("title bar " + pBar->objectName().toStdString() + " is hidden");
            continue;
        }
        std::vector<const QAbstractButton*> buttons = {pBar->closeButton()};
        for (const QAbstractButton* pButton : pBar->findChildren<QAbstractButton*>())
            if (pButton != pBar->closeButton() && !pButton->isHidden()) buttons.push_back(pButton);
        for (const QAbstractButton* pButton : buttons) {
            const QSize seen = SeenRect(pButton, &dialog).size();
            if (!pButton->isVisibleTo(&dialog) || seen != pButton->size() || seen.width() < pButton->minimumSizeHint().width() ||
                seen.height() < pButton->minimumSizeHint().height())
                faults.push_back("title bar button " + pButton->objectName().toStdString() + " shows " + SizeText(seen) +
                                 " of " + SizeText(pButton->size()));
        }
    }
    return faults;
}

}  // namespace fixtures
