#pragma once
// The one way a typed key goes before the program's windows handle it. An
// application event filter, put ahead of the windows' own key previews,
// sees each key once, in the order typed:
// 1. Its time is learnt (how the key stamps map onto the monotonic clock).
// 2. A notice that is up (ui/Notices) may take it as its answer
//    (NoticeAnswers): the key's ShortcutOverride, press and release then go
//    no further, and the newest notice closes. Any other key goes on at once.
//    A key for a window whose entry holds a contact (setEntryHoldsContact),
//    or whose hold keeps keys typed before it, never answers.
// 3. A window's hold (ui/KeyHold) may keep it, or its gate drop it.
// A key a hold hands on comes back through the window system's entry
// (handOn) with its own stamp; it meets the holds only, which let it pass.
//
// Made at the first call of instance(); it lives as long as the application.

#include "ui/NoticeAnswers.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QWindow;

namespace zr {

class KeyHold;

class KeyPath : public QObject {
    Q_OBJECT
public:
    // None without an application.
    static KeyPath* instance();

    // The monotonic clock, in milliseconds, notices and keys are timed on.
    void setClock(std::function<std::int64_t()> nowMs);
    std::int64_t nowMs() const;

    // A notice is up from now on, the newest; it is on the screen from its
    // first paint. It leaves when it is hidden or destroyed.
    void addNotice(QWidget* notice);
    // The notices up, oldest first.
    QList<QWidget*> notices() const;
    // When a notice that is up came on the screen (none: not drawn yet).
    std::optional<std::int64_t> shownMs(const QWidget* notice) const;
    // The window with the keyboard, when it takes typing: never a notice.
    QWindow* keyboardWindow() const;
    // The window the operator types into: the one with the keyboard, or,
    // while none of the program's has it (the operator is in another
    // program, the keyboard is on its way between two windows), the last
    // that had it, while it is shown. None before any window took typing.
    QWindow* typingWindow() const;

    // window's entry holds a contact being typed while holdsContact() is
    // true: no key typed into window answers a notice then. Kept as long as
    // window lives; a later call for it replaces the test.
    void setEntryHoldsContact(QWidget* window, std::function<bool()> holdsContact);

    void addHold(KeyHold* hold);
    void removeHold(KeyHold* hold);

    // Hands a key on to window the way the window system hands on a typed
    // key (the window's shortcuts, then its focus), delivered before this
    // returns, stamped stampMs.
    void handOn(QWindow* window, std::uint64_t stampMs, QEvent::Type type, int key,
                Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyPath(QObject* app);
    void putFirst();
    // Step 2; true when the key goes no further.
    bool answersNotice(QEvent* event);
    // The window the operator types into holds a contact, in its entry or in
    // keys its hold keeps.
    bool typingAContact() const;
    // Step 3; true when the key goes no further.
    bool meetsHolds(QObject* watched, QEvent* event);
    void noticeEvent(QObject* watched, QEvent::Type type);

    struct Notice {
        QPointer<QWidget> widget;
        std::optional<std::int64_t> shownMs;
    };
    struct Press {
        int key;
        int modifiers;
        std::uint64_t stampMs;
        bool answered;
    };
    struct Sighting {
        const QEvent* event;
        QEvent::Type type;
        int key;
        std::uint64_t stampMs;
    };

    std::function<std::int64_t()> nowMs_;
    NoticeAnswers answers_;
    std::vector<Notice> notices_;
    std::optional<Press> press_;        // the key press judged last, until its release
    std::vector<int> answerKeysDown_;   // answers whose release goes no further
    std::optional<Sighting> lastAtHolds_;
    std::vector<QPointer<KeyHold>> holds_;
    struct Entry {
        QPointer<QWidget> window;
        std::function<bool()> holdsContact;
    };
    std::vector<Entry> entries_;
    int handingOn_ = 0;
    QPointer<QWindow> typedInto_;   // the last window with the keyboard
};

} // namespace zr
