#include "logging/NamedLabels.h"

#include <QLabel>

namespace zr {

QLabel* NamedLabels::find(const QString& name) const
{
    // A label deleted since is looked up again (and kept only when found).
    if (QLabel* l = found_.value(name))
        return l;
    QLabel* l = window_->findChild<QLabel*>(name);
    if (l)
        found_.insert(name, l);
    return l;
}

} // namespace zr
