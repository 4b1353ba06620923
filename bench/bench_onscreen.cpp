// Times the program as the operator sees it, from outside: the real program
// (build/zrqso) started as scripts/run.sh starts it, in a station folder
// prepared as scripts/prepare-station.sh prepares it, over a log of 11000
// contacts less those this bench logs. Keys go in through the X server's
// test extension (XTest). A change is on screen at the X server's damage
// report (DAMAGE, raw rectangles) for the region of the window where the
// widget is, after which that region's pixels show the change (at least
// three columns differ from before the key: a blinking cursor is one); a
// new window is on screen at the damage report after which it shows the
// picture it settles on. The bench asks the program nothing.
//
// Each start: the logo is answered with Escape, the setup window with Enter,
// "Open existing log?" with Y, and "Time On" with Alt+L once the logging
// window is ready. Then, in the running window, each step timed from the key
// to the first damage report that shows it:
//   - a key in the call box ("a" after "k1"): the call box redrawn;
//   - the same once a contact was logged while another process holds the
//     station folder's lock (the contact waits meanwhile, and is written
//     once the lock is free);
//   - a contact logged as an operator types it: the call typed (and shown),
//     then Space, the state and Enter in the exchange box one right after
//     the other, timed from that Enter until the call box and the recent
//     contacts are redrawn;
//   - a band change from the Band menu (Alt+B, arrows, Enter on the item):
//     the band label redrawn;
//   - a key typed just after the Enter of a band change: the call box
//     redrawn with it;
// and the resident memory of the ready window (VmRSS, once it is drawn and
// quiet).
//
// Beside them, the floors measured the same way in the same run: an empty
// Qt Widgets window, and one with a line of text, from the process start
// until on screen, and the empty window's resident memory then; a plain
// QLineEdit's key echo (bench_emptywindow --line); one log line appended
// and flushed to the disk (open to close) in the station folder.
//
//   bench_onscreen [starts [more]]
//       starts the program that many times (default 8), and as many more
//       (default 24) only until the logo is on screen, each beside the floors
//       started just before it
//
// Needs an X server with DAMAGE and XTEST, a 1280 x 1024 screen and no
// window manager (xvfb-run -s "-screen 0 1280x1024x24", as scripts/bench.sh
// runs it). With ZR_BENCH_TRACE=1 every window mapped and every damage
// rectangle is printed to standard error; with ZR_BENCH_SHOTS=<folder> the
// logo as shown is saved there for each start (logo<n>.png).
#include "bench/BenchData.h"
#include "bench/BenchStats.h"
#include "logstore/LogStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace zr;

namespace {

double ms(long long us) { return double(us) / 1000.0; }

bool tracing() { return qEnvironmentVariableIntValue("ZR_BENCH_TRACE") == 1; }

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The logging window fills the 1280 x 1024 screen; its widgets' rectangles
// there, as the accessibility bus reports them (tests/e2e/a11y.py walks the
// same tree). The start checks the window's place and size and that the
// call box's cursor blinks inside callBox, so a moved widget stops the bench
// instead of timing the wrong place.
constexpr int ScreenWidth = 1280, ScreenHeight = 1024;
constexpr Rect callBox{8, 375, 176, 45};
constexpr Rect recentList{8, 64, 832, 267};
constexpr Rect bandLabel{400, 909, 80, 32};
// bench_emptywindow --line: its line edit.
constexpr Rect floorLine{20, 20, 200, 30};
// A region shows a change when this many of its pixel columns differ from
// before: a blinking cursor changes one.
constexpr int ChangedColumns = 3;

const char* const LogoTitle = "Corvane Software";
const char* const SetupTitle = "Setup Information";
const char* const QuestionTitle = "Open existing log?";
const char* const LoggingTitle = "Corvane's ZR State QSO Party Contest Log";

// Contacts logged in each start; the log starts that many short of full,
// and one more: the contact logged while another copy holds the lock.
constexpr int Contacts = 10;
constexpr int KeyRounds = 10;
constexpr int BandRounds = 10;

struct Damage {
    long long at;
    Window window;
    Rect area;
};

// The pixels of a rectangle of a window, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<quint32> values;
    bool operator==(const Pixels& o) const = default;
    // The columns in which the two differ.
    int columnsChanged(const Pixels& o) const
    {
        if (width != o.width || height != o.height)
            return width;
        int columns = 0;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (values[size_t(y * width + x)] != o.values[size_t(y * width + x)]) {
                    ++columns;
                    break;
                }
        return columns;
    }
};

// A top-level window and what the X server told about it.
struct Win {
    bool mapped = false;
    bool overrideRedirect = false;
    Rect geometry;
    long long mappedAt = 0, unmappedAt = 0;
    long pid = 0;
    std::string title;
    // While its frames are kept: every picture it showed, grabbed as its
    // damage reports came, with when they came.
    bool keepFrames = false;
    std::vector<std::pair<long long, Pixels>> frames;
};

int ignoreErrors(Display*, XErrorEvent* e)
{
    // Windows come and go while the bench watches them: a request about one
    // that has just gone fails, and that is no fault.
    if (tracing())
        std::fprintf(stderr, "X error %d (request %d)\n", e->error_code, e->request_code);
    return 0;
}

// The bench's own connection to the X server: every top-level window is
// watched for mapping and damage from its creation on.
class Screen {
public:
    bool open()
    {
        d_ = XOpenDisplay(nullptr);
        if (!d_) {
            std::fprintf(stderr, "no X display\n");
            return false;
        }
        XSetErrorHandler(ignoreErrors);
        int error = 0, major = 0, minor = 0, event = 0;
        if (!XDamageQueryExtension(d_, &damageEvent_, &error)) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            return false;
        }
        if (!XTestQueryExtension(d_, &event, &error, &major, &minor)) {
            std::fprintf(stderr, "the X server has no XTEST extension\n");
            return false;
        }
        root_ = DefaultRootWindow(d_);
        if (DisplayWidth(d_, DefaultScreen(d_)) != ScreenWidth
            || DisplayHeight(d_, DefaultScreen(d_)) != ScreenHeight) {
            std::fprintf(stderr, "the screen must be %d x %d\n", ScreenWidth, ScreenHeight);
            return false;
        }
        XSelectInput(d_, root_, SubstructureNotifyMask);
        // The pointer in the bottom right corner, over no widget with a tip.
        XTestFakeMotionEvent(d_, DefaultScreen(d_), ScreenWidth - 1, ScreenHeight - 1, CurrentTime);
        XSync(d_, False);
        return true;
    }

    // Handles the events that arrive within timeoutMs (at least those
    // already there), each stamped when read.
    void pump(int timeoutMs)
    {
        if (!XPending(d_)) {
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            if (poll(&p, 1, std::max(0, timeoutMs)) <= 0)
                return;
        }
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            handle(e, monotonicUs());
        }
    }

    // Pumps until done() or timeoutMs; false on the timeout.
    bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        const long long deadline = monotonicUs() + timeoutMs * 1000LL;
        for (;;) {
            if (done())
                return true;
            const long long left = deadline - monotonicUs();
            if (left <= 0)
                return false;
            pump(int(std::min(left / 1000 + 1, 50LL)));
        }
    }

    // A mapped top-level window of the process whose title holds the
    // text, mapped at or after since; 0 after timeoutMs.
    Window waitWindow(long pid, const char* title, long long since, int timeoutMs = 30000)
    {
        Window found = 0;
        waitFor(
            [&] {
                for (const auto& [id, w] : wins_)
                    if (w.mapped && w.pid == pid && w.mappedAt >= since && w.title.find(title) != std::string::npos) {
                        found = id;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // A mapped pop-up (a menu) of the process, mapped at or after since.
    Window waitPopup(long pid, long long since, int timeoutMs = 10000)
    {
        Window found = 0;
        waitFor(
            [&] {
                for (const auto& [id, w] : wins_)
                    if (w.mapped && w.overrideRedirect && w.pid == pid && w.mappedAt >= since) {
                        found = id;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // When the window was first damaged at or after since in a rectangle
    // that meets the region; 0 after timeoutMs.
    long long waitDamage(Window w, Rect region, long long since, int timeoutMs = 10000)
    {
        return firstDamage(w, region, since, [](const Damage&) { return true; }, timeoutMs);
    }

    // When the region of the window was first damaged at or after since
    // such that it then shows a change from before; 0 after timeoutMs. Each
    // damage report is checked as it is read, so one that came just before
    // the change was drawn can count: an error of the time the bench takes
    // to read the report, the same for every row.
    long long waitShown(Window w, Rect region, long long since, const Pixels& before, int timeoutMs = 10000)
    {
        return firstDamage(
            w, region, since,
            [&](const Damage&) { return grab(w, region).columnsChanged(before) >= ChangedColumns; }, timeoutMs);
    }

    // When the window was first damaged at or after since in a rectangle
    // that meets the region and that accept takes; 0 after timeoutMs.
    template <class Accept>
    long long firstDamage(Window w, Rect region, long long since, Accept accept, int timeoutMs)
    {
        long long at = 0;
        size_t from = 0;
        waitFor(
            [&] {
                for (; from < damage_.size(); ++from) {
                    const Damage& g = damage_[from];
                    if (g.window == w && g.at >= since && g.area.meets(region) && accept(g)) {
                        at = g.at;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return at;
    }

    // Keeps the frames of every window the process maps from now on.
    void keepFrames(long pid) { framesOf_ = pid; }

    // When the window first showed the picture it settles on (drawn, then
    // no damage for quietMs); 0 when it does not settle or never showed it.
    // Its frames are no longer kept after. The picture goes to shown when
    // given.
    long long settledFrame(Window w, Pixels* shown = nullptr, int quietMs = 300)
    {
        framesOf_ = 0;
        const auto it = wins_.find(w);
        if (it == wins_.end() || !waitDamage(w, {0, 0, ScreenWidth, ScreenHeight}, it->second.mappedAt)
            || !waitQuiet(w, quietMs))
            return 0;
        Win& win = it->second;
        win.keepFrames = false;
        const Pixels final = grab(w, {0, 0, win.geometry.w, win.geometry.h});
        long long at = 0;
        for (const auto& [when, frame] : win.frames)
            if (frame == final) {
                at = when;
                break;
            }
        win.frames.clear();
        if (shown)
            *shown = final;
        return at;
    }

    Pixels grab(Window w, Rect r)
    {
        Pixels p;
        XImage* image = XGetImage(d_, w, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap);
        if (!image)
            return p;
        p.width = r.w;
        p.height = r.h;
        p.values.resize(size_t(r.w) * size_t(r.h));
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                p.values[size_t(y * r.w + x)] = quint32(XGetPixel(image, x, y));
        XDestroyImage(image);
        return p;
    }

    // Waits until the window has had no damage for quietMs, and no key has
    // been sent for as long (at most timeoutMs); false when it never went
    // quiet.
    bool waitQuiet(Window w, int quietMs = 150, int timeoutMs = 10000)
    {
        const long long deadline = monotonicUs() + timeoutMs * 1000LL;
        for (;;) {
            long long last = lastKey_;
            for (auto it = damage_.rbegin(); it != damage_.rend(); ++it)
                if (it->window == w) {
                    last = std::max(last, it->at);
                    break;
                }
            const long long now = monotonicUs();
            if (now - last >= quietMs * 1000LL)
                return true;
            if (now > deadline)
                return false;
            pump(int((last + quietMs * 1000LL - now) / 1000 + 1));
        }
    }

    const Win* window(Window w) const
    {
        const auto it = wins_.find(w);
        return it == wins_.end() ? nullptr : &it->second;
    }

    void focus(Window w)
    {
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XSync(d_, False);
    }

    // Presses and releases a key, with modifiers held around it; returns
    // when the press was sent.
    long long tap(KeySym key, std::initializer_list<KeySym> modifiers = {})
    {
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, m), True, CurrentTime);
        const long long sent = monotonicUs();
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), True, CurrentTime);
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), False, CurrentTime);
        for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
            XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, *m), False, CurrentTime);
        XFlush(d_);
        lastKey_ = monotonicUs();
        if (tracing())
            std::fprintf(stderr, "%10.3f key %s\n", ms(sent), XKeysymToString(key));
        return sent;
    }

    // Types lower-case letters, digits and spaces.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            tap(*c == ' ' ? XK_space : KeySym(*c));
    }

private:
    std::string property(Window w, const char* name, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1024, False, type, &actual, &format,
                               &items, &after, &data)
                == Success
            && data) {
            if (format == 8)
                text.assign(reinterpret_cast<char*>(data), items);
            else if (format == 32 && items > 0)
                text = std::to_string(*reinterpret_cast<long*>(data));
            XFree(data);
        }
        return text;
    }

    void handle(const XEvent& e, long long at)
    {
        if (e.type == damageEvent_ + XDamageNotify) {
            const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
            const Rect area{n.area.x, n.area.y, n.area.width, n.area.height};
            damage_.push_back({at, n.drawable, area});
            if (tracing())
                std::fprintf(stderr, "%10.3f damage 0x%lx %d,%d %dx%d\n", ms(at), n.drawable, area.x, area.y,
                             area.w, area.h);
            if (const auto it = wins_.find(n.drawable); it != wins_.end() && it->second.keepFrames)
                it->second.frames.emplace_back(at, grab(n.drawable, {0, 0, n.geometry.width, n.geometry.height}));
            return;
        }
        switch (e.type) {
        case CreateNotify: {
            const XCreateWindowEvent& c = e.xcreatewindow;
            if (c.parent != root_)
                return;
            Win& w = wins_[c.window];
            w.overrideRedirect = c.override_redirect;
            w.geometry = {c.x, c.y, c.width, c.height};
            // From its creation on, before anything is drawn in it.
            XDamageCreate(d_, c.window, XDamageReportRawRectangles);
            return;
        }
        case ConfigureNotify: {
            const XConfigureEvent& c = e.xconfigure;
            if (auto it = wins_.find(c.window); it != wins_.end())
                it->second.geometry = {c.x, c.y, c.width, c.height};
            return;
        }
        case MapNotify: {
            const auto it = wins_.find(e.xmap.window);
            if (it == wins_.end())
                return;
            Win& w = it->second;
            w.mapped = true;
            w.mappedAt = at;
            w.overrideRedirect = e.xmap.override_redirect;
            w.title = property(e.xmap.window, "_NET_WM_NAME", XInternAtom(d_, "UTF8_STRING", False));
            if (w.title.empty())
                w.title = property(e.xmap.window, "WM_NAME", XA_STRING);
            w.pid = std::atol(property(e.xmap.window, "_NET_WM_PID", XA_CARDINAL).c_str());
            w.keepFrames = framesOf_ != 0 && w.pid == framesOf_;
            if (tracing())
                std::fprintf(stderr, "%10.3f map 0x%lx pid %ld %d,%d %dx%d \"%s\"\n", ms(at), e.xmap.window, w.pid,
                             w.geometry.x, w.geometry.y, w.geometry.w, w.geometry.h, w.title.c_str());
            return;
        }
        case UnmapNotify:
            if (auto it = wins_.find(e.xunmap.window); it != wins_.end()) {
                it->second.mapped = false;
                it->second.unmappedAt = at;
            }
            if (tracing())
                std::fprintf(stderr, "%10.3f unmap 0x%lx\n", ms(at), e.xunmap.window);
            return;
        case DestroyNotify:
            wins_.erase(e.xdestroywindow.window);
            return;
        default:
            return;
        }
    }

    Display* d_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    long framesOf_ = 0;
    long long lastKey_ = 0;
    std::map<Window, Win> wins_;
    std::vector<Damage> damage_;
};

// A process the bench started, ended when this goes.
struct Child {
    pid_t pid = -1;
    long long started = 0;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// Starts the program in the folder, with the environment's HOME and XDG
// folders those of the bench's home, as a shell starts it.
bool spawn(Child& child, const QString& folder, const QString& home, const std::vector<std::string>& argv)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("HOME=" + home.toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + (home + QStringLiteral("/runtime")).toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : env)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(folder);
    child.started = monotonicUs();
    child.pid = fork();
    if (child.pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (chdir(dir.constData()) == 0)
            execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    if (tracing())
        std::fprintf(stderr, "%10.3f start pid %d %s\n", ms(child.started), child.pid, argv[0].c_str());
    return child.pid > 0;
}

// Resident memory of a process in MB, by kind, from /proc/<pid>/status.
ResidentSplit resident(pid_t pid) { return residentSplitMb(QStringLiteral("/proc/%1/status").arg(pid)); }

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}


bool fail(const char* what)
{
    std::fprintf(stderr, "bench_onscreen: %s\n", what);
    return false;
}

// name -> the values of every round.
using Figures = std::map<std::string, std::vector<double>>;

struct Bench {
    Screen screen;
    QString home;      // HOME of every process started
    QString fixture;   // the prepared station folder, copied for each start
    QString runs;      // where the copies go
    Figures f;
    int start = 0;

    // Types the text and waits until the box shows it and the window is
    // quiet again.
    bool typed(Window w, Rect box, const char* text, KeySym key = NoSymbol)
    {
        const Pixels before = screen.grab(w, box);
        const long long sent = monotonicUs();
        if (text)
            screen.type(text);
        if (key != NoSymbol)
            screen.tap(key);
        return screen.waitShown(w, box, sent, before) && screen.waitQuiet(w);
    }

    // A key typed into a line edit until its echo is on screen: "k1" typed
    // first, then "a" timed, then the three taken back.
    bool echo(Window w, Rect box, std::vector<double>& out)
    {
        if (!typed(w, box, "k1"))
            return fail("the line edit did not show what was typed");
        const Pixels before = screen.grab(w, box);
        const long long sent = screen.tap(XK_a);
        const long long shown = screen.waitShown(w, box, sent, before);
        if (!shown)
            return fail("a key typed was not echoed");
        out.push_back(ms(shown - sent));
        if (!screen.waitQuiet(w))
            return fail("the window did not go quiet after a key");
        const Pixels typedBox = screen.grab(w, box);
        const long long back = monotonicUs();
        for (int i = 0; i < 3; ++i)
            screen.tap(XK_BackSpace);
        return screen.waitShown(w, box, back, typedBox) && screen.waitQuiet(w);
    }

    // The floors of one round, each in a fresh process; the line edit's
    // echo only with keys.
    bool floors(bool keys)
    {
        struct Mode {
            const char* flag;
            const char* start;
        };
        for (const Mode m : {Mode{nullptr, "emptystart"}, Mode{"--text", "textstart"}, Mode{"--line", nullptr}}) {
            if (!m.start && !keys)
                continue;
            Child c;
            std::vector<std::string> argv{ZR_EMPTY_WINDOW};
            if (m.flag)
                argv.push_back(m.flag);
            argv.push_back("--stay");
            if (!spawn(c, home, home, argv))
                return fail("the empty window could not be started");
            screen.keepFrames(c.pid);
            const Window w = screen.waitWindow(c.pid, "", c.started);
            const long long drawn = w ? screen.settledFrame(w) : 0;
            if (!drawn)
                return fail("the empty window was not drawn");
            if (m.start)
                f[m.start].push_back(ms(drawn - c.started));
            if (!m.flag) {
                const ResidentSplit r = resident(c.pid);
                f["emptyrss"].push_back(r.all);
                f["emptyfile"].push_back(r.file);
            }
            if (!m.start) {
                screen.focus(w);
                if (!screen.waitQuiet(w))
                    return fail("the line edit's window did not go quiet");
                for (int i = 0; i < KeyRounds; ++i)
                    if (!echo(w, floorLine, f["lineecho"]))
                        return false;
            }
        }
        return true;
    }

    // With ZR_BENCH_SHOTS naming a folder, a picture the bench saw is saved
    // there (to compare the windows' looks between builds).
    static void saveShot(const Pixels& p, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZR_BENCH_SHOTS");
        if (folder.isEmpty() || p.width <= 0)
            return;
        QImage image(p.width, p.height, QImage::Format_RGB32);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                image.setPixel(x, y, 0xff000000u | p.values[size_t(y * p.width + x)]);
        if (!image.save(QDir(folder).filePath(name)))
            std::fprintf(stderr, "bench_onscreen: %s could not be saved\n", qPrintable(name));
    }

    // A fresh station folder: the prepared one, copied.
    QString station()
    {
        const QString dir = runs + QStringLiteral("/station%1").arg(start);
        QDir().mkpath(dir);
        for (const QString& name : QDir(fixture).entryList(QDir::Files))
            if (!QFile::copy(fixture + QLatin1Char('/') + name, dir + QLatin1Char('/') + name))
                return {};
        return dir;
    }

    // Alt+B, the arrow down that many times, and Enter on the item: when
    // that Enter was sent (0 when no menu opened), and the menu's window.
    struct Pick {
        long long sent = 0;
        Window menu = 0;
    };
    Pick pickBand(long pid, int downs)
    {
        const long long opened = screen.tap(XK_b, {XK_Alt_L});
        const Window popup = screen.waitPopup(pid, opened);
        if (!popup || !screen.waitDamage(popup, {0, 0, ScreenWidth, ScreenHeight}, opened))
            return {};
        for (int i = 0; i < downs; ++i)
            screen.tap(XK_Down);
        if (!screen.waitQuiet(popup, 50))
            return {};
        return {screen.tap(XK_Return), popup};
    }

    // One start of the program, through its start-up windows to the rows
    // timed in the running logging window; only to the logo without keys.
    bool program(bool keys)
    {
        const QString dir = station();
        if (dir.isEmpty())
            return fail("the station folder could not be copied");
        Child c;
        if (!spawn(c, dir, home, {ZR_PROGRAM}))
            return fail("the program could not be started");
        screen.keepFrames(c.pid);

        // The logo: on screen at the frame it settles on; Escape closes it.
        const Window logo = screen.waitWindow(c.pid, LogoTitle, c.started);
        Pixels logoPicture;
        const long long logoShown = logo ? screen.settledFrame(logo, &logoPicture) : 0;
        if (!logoShown)
            return fail("the logo was not drawn");
        saveShot(logoPicture, QStringLiteral("logo%1.png").arg(start));
        f["logostart"].push_back(ms(logoShown - c.started));
        if (!keys)
            return true;
        screen.focus(logo);
        const long long escaped = screen.tap(XK_Escape);

        const Window setup = screen.waitWindow(c.pid, SetupTitle, escaped);
        if (!setup || !screen.waitDamage(setup, {0, 0, ScreenWidth, ScreenHeight}, escaped)
            || !screen.waitQuiet(setup))
            return fail("the setup window was not drawn");
        screen.focus(setup);
        const long long done = screen.tap(XK_Return);
        const Window question = screen.waitWindow(c.pid, QuestionTitle, done);
        if (!question || !screen.waitDamage(question, {0, 0, ScreenWidth, ScreenHeight}, done))
            return fail("\"Open existing log?\" was not asked");
        screen.focus(question);
        const long long yes = screen.tap(XK_y);

        const Window w = screen.waitWindow(c.pid, LoggingTitle, 0);
        if (!w || !screen.waitDamage(w, {0, 0, ScreenWidth, ScreenHeight}, yes) || !screen.waitQuiet(w, 300))
            return fail("the logging window was not drawn");
        const ResidentSplit r = resident(c.pid);
        f["rss"].push_back(r.all);
        f["rssanon"].push_back(r.anon);
        f["rssfile"].push_back(r.file);
        f["rssshared"].push_back(r.shared);

        const Win* shown = screen.window(w);
        if (shown->geometry.x != 0 || shown->geometry.y != 0 || shown->geometry.w != ScreenWidth
            || shown->geometry.h != ScreenHeight)
            return fail("the logging window does not fill the screen: its widgets' places are not known");
        screen.focus(w);
        // The call box has the focus: its cursor blinks inside callBox.
        if (!screen.waitDamage(w, callBox, monotonicUs(), 3000))
            return fail("no cursor blinks in the call box: its place is not known");
        screen.tap(XK_l, {XK_Alt_L});   // Time On
        if (!screen.waitQuiet(w))
            return fail("the window did not go quiet after Time On");

        for (int i = 0; i < KeyRounds; ++i)
            if (!echo(w, callBox, f["echo"]))
                return false;

        // Contacts logged as typed: Enter in the exchange box right after
        // the state, with no wait between the keys.
        for (int i = 0; i < Contacts; ++i) {
            const QByteArray call = QByteArray("w9xy") + QByteArray::number(i);
            if (!typed(w, callBox, call.constData()))
                return fail("the call box did not show the call typed");
            const Pixels boxBefore = screen.grab(w, callBox), listBefore = screen.grab(w, recentList);
            screen.tap(XK_space);
            screen.type("ct");
            const long long sent = screen.tap(XK_Return);
            const long long box = screen.waitShown(w, callBox, sent, boxBefore);
            const long long list = screen.waitShown(w, recentList, sent, listBefore);
            if (!box || !list)
                return fail("a contact logged with Enter was not shown");
            f["enter"].push_back(ms(std::max(box, list) - sent));
            if (!screen.waitQuiet(w))
                return fail("the window did not go quiet after a contact");
            LogRecord contact;
            contact.LogCall = QString::fromLatin1(call.toUpper());
            f["appendfloor"].push_back(appendFlushed(dir + QStringLiteral("/floor.txt"), logRecordLine(contact)));
        }
        const auto logHolds = [&](int records, const QByteArray& call) {
            QFile log(dir + QStringLiteral("/log.txt"));
            if (!log.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = log.readAll();
            return bytes.count('\n') == records && bytes.contains("\"" + call + "\"");
        };
        if (!logHolds(LogCapacity - 1, "W9XY" + QByteArray::number(Contacts - 1)))
            return fail("the contacts typed are not all in log.txt");

        // Another copy holds the station folder's lock (stopped in its
        // write): a contact logged waits, and keys are typed meanwhile; once
        // the lock is free the contact is written.
        const int folder = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::flock(folder, LOCK_EX) != 0)
            return fail("the station folder could not be locked");
        {
            if (!typed(w, callBox, "w9xz"))
                return fail("the call box did not show the call typed");
            const Pixels boxBefore = screen.grab(w, callBox);
            screen.tap(XK_space);
            screen.type("ct");
            const long long sent = screen.tap(XK_Return);
            if (!screen.waitShown(w, callBox, sent, boxBefore) || !screen.waitQuiet(w))
                return fail("a contact logged with the lock held was not shown");
        }
        for (int i = 0; i < KeyRounds; ++i)
            if (!echo(w, callBox, f["echoheld"]))
                return false;
        const bool waited = !logHolds(LogCapacity, "W9XZ");
        ::close(folder);
        if (!waited)
            return fail("the contact logged with the lock held did not wait");
        if (!screen.waitFor([&] { return logHolds(LogCapacity, "W9XZ"); }, 5000))
            return fail("the contact that waited was not written once the lock was free");

        // Band changes between 40 and 20 (the menu opens on its first
        // item, 80), each with a key typed once it is shown, then the same
        // with the key typed the moment the menu has gone.
        for (int i = 0; i < 2 * BandRounds; ++i) {
            const bool withKey = i >= BandRounds;
            const Pixels labelBefore = screen.grab(w, bandLabel), boxBefore = screen.grab(w, callBox);
            const Pick pick = pickBand(c.pid, i % 2 ? 2 : 1);
            const long long sent = pick.sent;
            if (!sent)
                return fail("the Band menu did not open");
            if (withKey) {
                // The first moment a key can reach the window: the menu
                // has gone, and with it its hold on the keyboard.
                if (!screen.waitFor([&] { const Win* m = screen.window(pick.menu); return !m || !m->mapped; }, 10000))
                    return fail("the Band menu did not close");
                const long long key = screen.tap(XK_k);
                const long long echoed = screen.waitShown(w, callBox, key, boxBefore);
                if (!echoed)
                    return fail("a key typed after a band change was not echoed");
                f["bandkey"].push_back(ms(echoed - key));
            }
            const long long label = screen.waitShown(w, bandLabel, sent, labelBefore);
            if (!label)
                return fail("a band change was not shown");
            if (!withKey) {
                f["band"].push_back(ms(label - sent));
                // A key typed the moment the change is on the screen, while
                // the preferences are being written.
                const long long key = screen.tap(XK_k);
                const long long echoed = screen.waitShown(w, callBox, key, boxBefore);
                if (!echoed)
                    return fail("a key typed once a band change was shown was not echoed");
                f["bandshownkey"].push_back(ms(echoed - key));
            }
            if (!screen.waitQuiet(w))
                return fail("the window did not go quiet after a band change");
            if (!typed(w, callBox, nullptr, XK_BackSpace))
                return fail("the key typed after a band change was not taken back");
        }
        // The preferences are written once the change is on the screen, or a
        // moment after.
        const auto bandSaved = [&] {
            QFile prefs(dir + QStringLiteral("/QSOpref.txt"));
            return prefs.open(QIODevice::ReadOnly) && prefs.readAll().split('\n').value(9).trimmed() == "\"20\"";
        };
        const long long lastBand = monotonicUs();
        if (!screen.waitFor(bandSaved, 5000))
            return fail("the band picked last is not in QSOpref.txt");
        if (tracing())
            std::fprintf(stderr, "QSOpref.txt held the band %.1f ms after the window went quiet\n",
                         ms(monotonicUs() - lastBand));
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const int startsOnly = argc > 2 ? std::max(0, std::atoi(argv[2])) : 24;
    QTemporaryDir base;
    Bench b;
    b.home = base.path() + QStringLiteral("/home");
    b.fixture = base.path() + QStringLiteral("/fixture");
    b.runs = base.path() + QStringLiteral("/runs");
    QDir().mkpath(b.home + QStringLiteral("/runtime"));
    QFile::setPermissions(b.home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(b.runs);
    const QByteArray prepare = QFile::encodeName(QStringLiteral(ZR_SOURCE_DIR "/scripts/prepare-station.sh"));
    const QStringList counties = shippedCounties(QStringLiteral(ZR_SOURCE_DIR "/data"));
    {
        QFile log(b.fixture + QStringLiteral("/log.txt"));
        const QByteArray bytes = stationLog(LogCapacity - Contacts - 1, counties);
        if (!QDir().mkpath(b.fixture) || counties.isEmpty() || !log.open(QIODevice::WriteOnly)
            || log.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write the station's log\n");
            return 1;
        }
    }
    if (std::system((QByteArray("'") + prepare + "' '" + QFile::encodeName(b.fixture) + "'").constData()) != 0) {
        std::fprintf(stderr, "cannot prepare the station folder\n");
        return 1;
    }
    if (!b.screen.open())
        return 1;

    std::vector<double> load;
    for (b.start = 0; b.start < starts + startsOnly; ++b.start) {
        const bool keys = b.start < starts;
        load.push_back(loadAverage());
        if (!b.floors(keys) || !b.program(keys))
            return 1;
    }
    load.push_back(loadAverage());
    // A contact's time less the key echo of a plain line edit, each start's
    // medians beside the floor measured just before it.
    std::vector<double> enterOverEcho;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (int i = 0; i < starts; ++i) {
        const auto part = [](const std::vector<double>& v, size_t from, size_t n) {
            return std::vector<double>(v.begin() + long(from), v.begin() + long(from + n));
        };
        enterOverEcho.push_back(median(part(b.f["enter"], size_t(i) * Contacts, Contacts))
                                - median(part(b.f["lineecho"], size_t(i) * KeyRounds, KeyRounds)));
    }
    // Each start beside the floors started just before it.
    std::vector<double> logoRatio, textRatio;
    for (size_t i = 0; i < b.f["emptystart"].size(); ++i) {
        logoRatio.push_back(b.f["logostart"][i] / b.f["emptystart"][i]);
        textRatio.push_back(b.f["textstart"][i] / b.f["emptystart"][i]);
    }

    std::printf("On screen, from outside: %d starts over %d contacts (%d logged in each), %d more to the logo "
                "only, Xvfb %dx%d\n",
                starts, LogCapacity - Contacts - 1, Contacts + 1, startsOnly, ScreenWidth, ScreenHeight);
    auto row = [&](const char* key, const char* what, const char* unit = "ms") {
        printRow(what, b.f[key], unit);
    };
    row("logostart", "on screen: process start to the logo drawn");
    row("emptystart", "floor: process start to an empty Qt window drawn");
    row("textstart", "floor: the same with one line of text, drawn");
    printRow("  logo start over the empty window's, start by start", logoRatio, "x");
    printRow("  one-line window's start over the empty window's", textRatio, "x");
    row("echo", "on screen: key in the call box until echoed");
    row("echoheld", "  the same, the folder's lock held by another process");
    row("lineecho", "floor: key in a plain QLineEdit until echoed");
    row("enter", "on screen: contact typed, Enter until call box and list redrawn");
    printRow("  contact over the key-echo floor, start by start", enterOverEcho);
    row("appendfloor", "floor: one line appended and flushed, open to close");
    row("band", "on screen: band from the Band menu until the label redrawn");
    row("bandkey", "on screen: key just after a band change until echoed");
    row("bandshownkey", "on screen: key once a band change is shown, until echoed");
    row("rss", "resident memory, logging window ready", "MB");
    row("rssanon", "  of it: the program's own data (anonymous)", "MB");
    row("rssfile", "  of it: program and libraries (read from files)", "MB");
    row("rssshared", "  of it: window images shared with the X server", "MB");
    row("emptyrss", "floor: resident memory of an empty Qt window", "MB");
    row("emptyfile", "  of it: Qt Widgets and its libraries (from files)", "MB");
    printRow("machine load (1-minute average) during the run", load, "");
    return 0;
}
