#pragma once
// The labels of a window found by their names, each looked up among the
// window's children once: a logging window has hundreds of children, and its
// labels are written by name with every key and every contact logged.

#include <QHash>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace zr {

class NamedLabels {
public:
    explicit NamedLabels(const QWidget* window) : window_(window) {}
    // The window's label of that name; null when it has none.
    QLabel* find(const QString& name) const;

private:
    const QWidget* window_;
    mutable QHash<QString, QPointer<QLabel>> found_;
};

} // namespace zr
