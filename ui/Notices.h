#pragma once
// The messages the program opens by itself, once a window takes typing, as
// notices. Each is a message box of its own that stops nothing: posted, it
// shows once the work that raised it has finished, beside the windows, not
// modal, without taking the keyboard (a window system that gives it the
// keyboard all the same has it given back). Its OK button takes a click;
// the keys typed meanwhile go where they were going, but for a deliberate
// answer (KeyPath, NoticeAnswers), which closes the newest notice. Several
// may be up at once. A screen reader announces each as a message box's
// alert.
//
// Before any window takes typing (start-up) it shows none: the caller shows
// a modal box. Notices still waiting to show when the program ends show as
// modal boxes then.

#include "platform/Platform.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <vector>

class QMessageBox;

namespace zr {

class Notices : public QObject, public NoticeBoard {
    Q_OBJECT
public:
    explicit Notices(QObject* parent = nullptr);
    // The notices it showed that are still up close with it.
    ~Notices() override;
    bool post(QWidget* parent, const QString& text, const QString& title, MsgIcon icon) override;
    void showWaitingNow() override;

private:
    struct Waiting {
        QPointer<QWidget> parent;
        QString text;
        QString title;
        MsgIcon icon;
    };
    void showWaiting();
    QMessageBox* make(const Waiting& w) const;

    std::deque<Waiting> waiting_;
    std::vector<QPointer<QMessageBox>> shown_;
    bool ending_ = false;
};

} // namespace zr
