/*
 * Hands out built-in style sheet text by name through one shared helper object.
 */
#include "vexa/StyleSheetHelper.h"

ZmStyleSheetHelper* ZmStyleSheetHelper::Instance() {
    static ZmStyleSheetHelper s_helper;
    return &s_helper;
}

QString ZmStyleSheetHelper::GetStyleData(const QString& styleName) const {
    if (styleName == QStringLiteral("new_trax")) {
        return QStringLiteral(
            "QDialog[use_trax_title=\"true\"] { background-color: #f5f6f7; border: 1px solid #b4b9c0; }\n"
            "ZmTitleBar { background-color: #2f5d8a; min-height: 30px; }\n"
            "ZmTitleBar QLabel { color: #ffffff; }\n"
            "QGroupBox { border: 1px solid #c8ccd2; margin-top: 8px; }\n"
            "QPushButton { min-height: 22px; padding: 0 8px; }\n"
            "QLineEdit:disabled, QCheckBox:disabled { color: #9aa0a6; }\n");
    }
    // An unknown name gives an empty string, not an error, so a caller can test isEmpty() before
    // applying it; the comparison is exact and case-sensitive.
    return QString();
}
