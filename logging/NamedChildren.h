#pragma once
// The one way the logging window and its helpers reach a control by its
// name: LoggingWindow::control<T>(name) (label, lblStation, menuItem, menu
// and the entry's box are that lookup for one type). A logging window has
// hundreds of children, and its labels and boxes are reached by name with
// every key and every contact logged, so each name and type is looked up
// among the window's children once and kept:
//   - a control found is kept while it lives and keeps its name (one
//     deleted or renamed since is looked up again);
//   - a name not found is kept as missing too, once forget() has been called
//     after the window was built: its controls are all made, and those of
//     the other variant removed or renamed, before that.

#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace zr {

class NamedChildren {
public:
    explicit NamedChildren(const QObject* parent) : parent_(parent) {}

    // The parent's child (at any depth) of that name and type, as findChild
    // finds it; null when there is none.
    template <class T> T* find(const QString& name) const
    {
        const Key key{name, &T::staticMetaObject};
        const auto it = found_.constFind(key);
        if (it != found_.constEnd()) {
            if (!it->found)
                return nullptr;
            QObject* o = it->child.data();
            if (o && o->objectName() == name)
                return static_cast<T*>(o);
        }
        T* c = parent_->findChild<T*>(name);
        if (c || built_)
            found_.insert(key, {c, c != nullptr});
        return c;
    }

    // The window is built: what is looked up is looked up afresh, and from
    // now on a name not found stays missing.
    void forget()
    {
        found_.clear();
        built_ = true;
    }

private:
    using Key = QPair<QString, const QMetaObject*>;
    struct Entry {
        QPointer<QObject> child;
        bool found = false;
    };
    const QObject* parent_;
    mutable QHash<Key, Entry> found_;
    bool built_ = false;
};

} // namespace zr
