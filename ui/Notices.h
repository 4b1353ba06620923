#pragma once
// The messages the program opens by itself, once a window takes typing, as
// notices. Each is a message box of its own that stops nothing: posted, it
// shows once the work that raised it has finished, beside the windows, not
// modal, without taking the keyboard (a window system that gives it the
// keyboard all the same has it given back). Its OK button takes a click;
// the keys typed meanwhile go where they were going, but for a deliberate
// answer (KeyPath, NoticeAnswers), which closes the newest notice.
//
// One notice of a kind is up at a time. Its kind is its title and the first
// line of its text (what it tells of: the file, the port); the lines after
// are the details. A message of a kind that is up, or waiting to show,
// takes its place's text (the details as they are now: how many contacts
// wait) and opens nothing; once the operator has answered it, the next one
// opens anew. Notices of different kinds may be up together. A screen
// reader announces each as a message box's alert when it opens.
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
    bool up(const QString& text, const QString& title) const override;
    void showWaitingNow() override;

private:
    struct Waiting {
        QPointer<QWidget> parent;
        QString text;
        QString title;
        MsgIcon icon;
    };
    struct Shown {
        QPointer<QMessageBox> box;
        QString kind;
    };
    static QString kindOf(const QString& text, const QString& title);
    void showWaiting();
    QMessageBox* make(const Waiting& w) const;
    // The waiting message or the notice up of kind; none: neither.
    Waiting* waitingOf(const QString& kind);
    QMessageBox* shownOf(const QString& kind) const;

    std::deque<Waiting> waiting_;
    std::vector<Shown> shown_;
    bool ending_ = false;
};

} // namespace zr
