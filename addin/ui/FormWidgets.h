// What the add-in's designer forms share: widgets placed at fixed positions.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace carvel {

// A new widget of the form, owned by its parent, with its object name and geometry.
template <class T>
T* Place(QWidget* pParent, const char* name, const QRect& geometry) {
    T* pWidget = new T(pParent);
    pWidget->setObjectName(QString::fromLatin1(name));
    pWidget->setGeometry(geometry);
    return pWidget;
}

}  // namespace carvel
