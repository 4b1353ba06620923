#include "logging/RefusedRest.h"

#include "logging/DupeRules.h"

namespace zr {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

void RefusedContactRest::start(std::int64_t refusedMs, const QStringList& exchange)
{
    open_ = true;
    lastMs_ = refusedMs;
    exchange_.clear();
    for (const QString& e : exchange)
        if (!e.trimmed().isEmpty())
            exchange_.append(e.trimmed());
    tracking_ = true;
    callText_.clear();
    times_.clear();
    pending_ = Pending::None;
}

void RefusedContactRest::takeIn(const QString& callText)
{
    if (tracking_) {
        const qsizetype n = callText_.size();
        if (pending_ == Pending::Character && callText.size() == n + 1 && same(callText.left(n), callText_)
            && callText.at(n).toUpper() == pendingChar_.toUpper())
            times_.push_back(pendingMs_);
        else if (pending_ == Pending::Backspace && n > 0 && same(callText, callText_.left(n - 1)))
            times_.pop_back();
        else if (!same(callText, callText_))
            tracking_ = false;   // changed other than by typing on at its end
    }
    callText_ = callText;
    pending_ = Pending::None;
}

bool RefusedContactRest::isExchange(const QString& run) const
{
    for (const QString& e : exchange_)
        if (same(run, e))
            return true;
    return false;
}

QString RefusedContactRest::withoutExchange() const
{
    // Where the text is cut: after each of its leading runs that are the
    // exchange.
    const qsizetype size = callText_.size();
    std::vector<qsizetype> cuts;
    qsizetype from = 0;
    while (from < size) {
        qsizetype to = from + 1;
        while (to < size && elapsedMs(times_[size_t(to - 1)], times_[size_t(to)]) < PauseMs)
            ++to;
        if (!isExchange(callText_.mid(from, to - from)))
            break;
        from = to;
        cuts.push_back(from);
    }
    if (from == size)
        return {};   // the exchange alone
    // Many prefixes are also states (NH, WA, ...): a run is the exchange only
    // where what is left is a call on its own; where only the whole text is
    // one, it is the call.
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut)
        if (isCall(callText_.mid(*cut)))
            return callText_.mid(*cut);
    return isCall(callText_) ? callText_ : callText_.mid(from);
}

RefusedContactRest::Step RefusedContactRest::decide(bool enter, bool paused)
{
    if (callText_.isEmpty()) {
        if (enter && !paused)
            return {.drop = true};   // the refused contact's own Enter
        open_ = false;
        return {};
    }
    if (!tracking_ || times_.size() != size_t(callText_.size())) {
        open_ = false;
        return {};
    }
    const QString call = withoutExchange();
    if (call.isEmpty()) {
        // The exchange alone: the call box is emptied for the next call.
        callText_.clear();
        times_.clear();
        return {.drop = true, .callText = QString()};
    }
    open_ = false;
    if (call.size() == callText_.size())
        return {};
    return {.callText = call};
}

RefusedContactRest::Step RefusedContactRest::next(Key key, QChar typed, std::int64_t typedMs, bool inCallBox,
                                                  const QString& callText)
{
    if (!open_)
        return {};
    if (!inCallBox) {
        // The cursor has left the call box: the next contact is being typed.
        open_ = false;
        return {};
    }
    takeIn(callText);
    const bool paused = elapsedMs(lastMs_, typedMs) >= PauseMs;
    lastMs_ = typedMs;
    switch (key) {
    case Key::Character:
        pending_ = Pending::Character;
        pendingChar_ = typed;
        pendingMs_ = typedMs;
        return {};
    case Key::Backspace:
        pending_ = Pending::Backspace;
        return {};
    case Key::Edit:
        tracking_ = false;
        return {};
    case Key::Command:
        return {};
    case Key::Esc:
        open_ = false;
        return {};
    case Key::Enter:
        return decide(true, paused);
    case Key::Leave:
        return decide(false, paused);
    }
    return {};
}

std::optional<QString> RefusedContactRest::left(const QString& callText)
{
    if (!open_)
        return std::nullopt;
    takeIn(callText);
    open_ = false;
    if (callText_.isEmpty() || !tracking_ || times_.size() != size_t(callText_.size()))
        return std::nullopt;
    const QString call = withoutExchange();
    if (call.size() == callText_.size())
        return std::nullopt;
    return call;
}

} // namespace zr
