#include "keying/frmCodePractice.h"
#include "ui_frmCodePractice.h"

#include "app/Owner.h"
#include "keying/CWFrm.h"
#include "keying/CodePractice.h"
#include "keying/KeyerScaling.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

using namespace zr;

frmCodePractice::frmCodePractice(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmCodePractice>())
{
    ui->setupUi(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scaleKeyerWindow(*this, screen->availableGeometry(), true);
    ui->Label8->setText(keyer()->speedText());

    connect(ui->Command1, &QPushButton::clicked, this, &frmCodePractice::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmCodePractice::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &frmCodePractice::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &frmCodePractice::Command4_Click);
    connect(ui->Command5, &QPushButton::clicked, ui->Text2, &QPlainTextEdit::clear);
    connect(ui->Command6, &QPushButton::clicked, ui->Text1, &QPlainTextEdit::clear);
    connect(ui->Command7, &QPushButton::clicked, this, [this] { stepSpeed(true); });
    connect(ui->Command8, &QPushButton::clicked, this, [this] { stepSpeed(false); });

    ui->Text1->installEventFilter(this);
    // The keyboard box takes keys only and always stays empty.
    ui->Text5->installEventFilter(this);
    ui->Text5->setContextMenuPolicy(Qt::NoContextMenu);
    ui->Text5->setAcceptDrops(false);
}

frmCodePractice::~frmCodePractice() = default;

CWFrm* frmCodePractice::keyer() { return owner_.window<CWFrm>(); }

void frmCodePractice::Command1_Click()
{
    // The clipboard's text as it is: its case is kept.
    if (const QClipboard* clip = QGuiApplication::clipboard())
        ui->Text1->setPlainText(clip->text());
}

void frmCodePractice::Command2_Click()
{
    std::uint32_t seed = 0;
    if (Clock* clock = owner_.platform.clock)
        seed = std::uint32_t(clock->utcNow().toMSecsSinceEpoch()) ^ std::uint32_t(clock->monotonicNs());
    PracticeRandom random(seed);
    const PracticeGroups g =
        generatePractice(ui->Text3->text(), ui->Text4->text(), ui->Option1->isChecked(), std::ref(random));
    if (g.groupsText != ui->Text3->text())
        ui->Text3->setText(g.groupsText);
    if (g.charsText != ui->Text4->text())
        ui->Text4->setText(g.charsText);
    ui->Text1->setPlainText(g.text);
}

void frmCodePractice::Command3_Click()
{
    KeyingState& k = owner_.keying;
    QPointer<frmCodePractice> self(this);
    PracticeText = ui->Text1->toPlainText();
    ui->Text1->setFocus();
    // The length is the one last taken, so "Stop" and closing, which empty
    // the text, end the loop at its next test.
    for (qsizetype i = 1; i <= PracticeText.size(); ++i) {
        // Edits made while sending count: text added is sent, text removed
        // before this place ends the sending.
        PracticeText = ui->Text1->toPlainText();
        if (i > PracticeText.size())
            break;
        const QChar c = PracticeText.at(i - 1);
        k.CwSendBuffer = QString(c);
        if (k.CwSending == 0) {
            closeRefused_ = false;
            keyer()->LoopThroughCWBuffer();
        }
        if (!self)
            return;
        echo(c);
        QTextCursor at = ui->Text1->textCursor();
        at.setPosition(int(std::min<qsizetype>(i, ui->Text1->document()->characterCount() - 1)));
        ui->Text1->setTextCursor(at);
        QCoreApplication::processEvents();
        if (!self)
            return;
    }
}

void frmCodePractice::Command4_Click()
{
    // The character being keyed is finished; what a WinKey keyer holds
    // already is still sent.
    PracticeText.clear();
    owner_.keying.CwSendBuffer.clear();
}

void frmCodePractice::stepSpeed(bool faster)
{
    CWFrm* cw = keyer();
    if (faster)
        cw->UpDown1_UpClick();
    else
        cw->UpDown1_DownClick();
    ui->Label8->setText(cw->speedText());
}

void frmCodePractice::echo(QChar c)
{
    QTextCursor end(ui->Text2->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(c));
    // The caret just before the last character keeps the end in view.
    end.movePosition(QTextCursor::PreviousCharacter);
    ui->Text2->setTextCursor(end);
    ui->Text2->ensureCursorVisible();
}

bool frmCodePractice::Text5_KeyPress(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;   // the focus moves on as usual
    KeyingState& k = owner_.keying;
    if (key->key() == Qt::Key_Backspace) {
        if (!k.CwSendBuffer.isEmpty())
            k.CwSendBuffer.chop(1);
        QTextCursor end(ui->Text2->document());
        end.movePosition(QTextCursor::End);
        end.deletePreviousChar();
        return true;
    }
    // Only characters go: below a blank a WinKey keyer reads commands (Enter
    // and a letter set its Farnsworth speed, Ctrl+N its mode register), and a
    // Ctrl key is one of those whatever text it carries.
    const QString text = key->text();
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (text.size() != 1 || ctrl)
        return true;
    Text5_Typed(text.at(0));
    return true;
}

void frmCodePractice::Text5_Typed(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate())
        return;
    if (c >= u'a' && c <= u'z')
        c = c.toUpper();
    KeyingState& k = owner_.keying;
    echo(c);
    k.CwSendBuffer.append(c);
    if (k.CwSending == 0) {
        closeRefused_ = false;
        keyer()->LoopThroughCWBuffer();
    }
}

bool frmCodePractice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Text5 && event->type() == QEvent::InputMethod) {
        // A character composed from several keys (dead keys, compose) comes
        // committed whole: each goes as a typed key, and nothing being
        // composed ever shows in the box.
        QPointer<frmCodePractice> self(this);
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        for (QChar c : text) {
            if (!self)
                break;
            Text5_Typed(c);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui->Text5)
            return Text5_KeyPress(key);
        if (watched == ui->Text1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && key->text().size() == 1 && key->text().at(0) >= u'a' && key->text().at(0) <= u'z') {
            // Typed letters go in as capitals.
            ui->Text1->insertPlainText(key->text().toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCodePractice::reject()
{
    KeyingState& k = owner_.keying;
    k.CwSendBuffer.clear();
    PracticeText.clear();
    // The emptied buffer ends the running send loop after its character; a
    // second close then goes through. It goes through also when the loop
    // still runs: one that waits beneath this modal window (the keyer window
    // opened while a message went out) cannot end before the window closes.
    if (k.CwSending == 1 && !closeRefused_) {
        closeRefused_ = true;
        return;
    }
    QDialog::reject();
}
