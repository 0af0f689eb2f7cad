// The host's style sheets, by style name.
#pragma once

#include <QString>

class ZmStyleSheetHelper {
public:
    static ZmStyleSheetHelper* Instance();

    // The style sheet text of a style; empty for a name the host does not know.
    QString GetStyleData(const QString& styleName) const;
};
