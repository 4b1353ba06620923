#pragma once
// A window's control by its object name; a missing control ends the test
// program with its name.
//   child<QPushButton>(window, "Command3")->click();

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace zr {

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace zr
