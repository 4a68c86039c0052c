#include "ui/proc_msg_wnd.h"

#include "ui/user_io.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace
{

constexpr int kWidth = 300;   // W: the bar's width for a font of kCharWidth
constexpr int kCharWidth = 6; // the average letter width the layout was drawn for

// The icons: a balloon with a small window whose bar moves while the run goes on, a balloon
// with an "i" once it has ended, and the window's own (a page under a magnifying glass).
const char* const kBusyIcon = ":/icons/progress_busy.svg";
const char* const kDoneIcon = ":/icons/progress_done.svg";
const char* const kWindowIcon = ":/icons/progress_window.svg";

// Drawn for the screen's pixel ratio, so a scaled screen gets sharp lines, not a blown-up
// 32 x 32 picture.
QPixmap IconPixmap(const char* pszIcon, qreal dpr)
{
    return QIcon(QString::fromLatin1(pszIcon)).pixmap(QSize(32, 32), dpr);
}

QWidget* ApplicationMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

} // namespace

CProcMsgWnd::CProcMsgWnd(QObject* pParent) : QObject(pParent) {}

CProcMsgWnd::~CProcMsgWnd()
{
    delete m_pWnd.data();
}

bool CProcMsgWnd::Open(QWidget* pOwner, const QString& title, const QString& message,
                       std::atomic<int>* pnStopped)
{
    if (!pnStopped || m_pWnd)
        return false;
    m_pOwner = pOwner ? pOwner : ApplicationMainWindow();
    m_pnStopped = pnStopped;
    m_pAction = nullptr;
    m_nStep = 1;
    m_bDone = false;

    // A window of its own rather than a child of the owner: the owner is disabled during
    // the run, and a disabled parent would disable this window with it.
    auto* pWnd = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_pWnd = pWnd;
    pWnd->setWindowTitle(title);
    pWnd->setWindowIcon(QIcon(QString::fromLatin1(kWindowIcon)));
    QPalette pal = pWnd->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pWnd->setPalette(pal);
    pWnd->setAutoFillBackground(true);
    m_font = QApplication::font("QMessageBox");

    m_pNote = new QLabel(message, pWnd);
    m_pNote->setObjectName("note");
    m_pNote->setTextFormat(Qt::PlainText);
    m_pNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pNote->setWordWrap(true);
    m_pNote->setFont(m_font);
    m_pNote->hide();

    m_pIcon = new QLabel(pWnd);
    m_pIcon->setObjectName("icon");
    m_pIcon->setPixmap(IconPixmap(kBusyIcon, m_pIcon->devicePixelRatioF()));

    m_pButton = new QPushButton(tr("Cancel"), pWnd);
    m_pButton->setObjectName("button");
    m_pButton->setFont(m_font);
    m_pButton->setAutoDefault(true);
    m_pButton->setDefault(true);
    connect(m_pButton, &QPushButton::clicked, this, &CProcMsgWnd::OnButton);

    m_pBar = new QProgressBar(pWnd);
    m_pBar->setObjectName("bar");
    m_pBar->setTextVisible(false);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);

    // Plain text: "&" shows as it is; tabs are expanded; no wrap, cut at the right edge.
    m_pMessage = new QLabel(message, pWnd);
    m_pMessage->setObjectName("message");
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMessage->setWordWrap(false);
    m_pMessage->setFont(m_font);

    Layout();
    pWnd->installEventFilter(this);
    pWnd->setCursor(Qt::BusyCursor);
    m_pButton->setFocus();
    return true;
}

// The average width of the 52 letters, the measure dialog layouts are scaled by.
int CProcMsgWnd::AverageLetterWidth(const QFontMetrics& fm)
{
    return (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) + 26) / 52;
}

void CProcMsgWnd::Layout()
{
    const QFontMetrics fm(m_font);
    QStringList lines;
    for (int i = 0; i < m_nLines; ++i)
        lines << QStringLiteral("M");
    const int H = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, lines.join('\n')).height();
    const QSize b = fm.size(0, QStringLiteral(" Cancel "));
    const int nEdge = qMax(2, m_pWnd->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int Bw = b.width() + 3 * nEdge;
    const int Bh = b.height() + 6 * nEdge;
    // Wider fonts widen the window alike, so the result lines are not cut.
    const int W = qMax(kWidth, kWidth * AverageLetterWidth(fm) / kCharWidth);
    const int nClientW = W + 20;

    m_pIcon->setGeometry(10, 10, 32, 32);
    m_pMessage->setGeometry(QRect(QPoint(52, 10), QPoint(nClientW - 1, 10 + H - 1)));
    m_pBar->setGeometry(QRect(QPoint(10, 11 + H), QPoint(10 + W - 1, 30 + H - 1)));
    m_pNote->setGeometry(QRect(QPoint(10, 8 + H), QPoint(10 + W - 1, 39 + H - 1)));
    const int nLeft = 52 + W / 2 - Bw / 2 - 57;
    const int nRight = 52 + W / 2 + Bw - 47;
    m_pButton->setGeometry(QRect(QPoint(nLeft, 40 + H), QPoint(nRight - 1, 40 + H + Bh - 1)));
    m_pWnd->setFixedSize(nClientW, H + Bh + 50);

    // Centred over the owner, or over the screen without one.
    const QRect area = m_pOwner ? m_pOwner->frameGeometry()
                                : (m_pWnd->screen() ? m_pWnd->screen()->availableGeometry()
                                                    : QRect());
    if (area.isValid())
        m_pWnd->move(area.center() - QPoint(nClientW / 2, (H + Bh + 50) / 2));
    if (m_pOwner) {
        m_pWnd->winId();
        if (QWindow* pOwnerHandle = m_pOwner->window()->windowHandle())
            m_pWnd->windowHandle()->setTransientParent(pOwnerHandle);
    }
}

void CProcMsgWnd::Show()
{
    if (!m_pWnd || m_pWnd->isVisible())
        return;
    m_pWnd->show();
    m_pWnd->raise();
    // Active, so that the keys reach its button from the start.
    m_pWnd->activateWindow();
    m_pWnd->repaint();
}

void CProcMsgWnd::SetMessage(const QString& text)
{
    if (!m_pWnd)
        return;
    m_pMessage->setText(text);
    // A result line longer than its place widens the window, up to the screen's width, so
    // no figure of the result is ever cut. Folder names during the run are cut instead.
    const int nNeeded = m_pMessage->sizeHint().width() - m_pMessage->width();
    if (m_bDone && nNeeded > 0) {
        const QScreen* pScreen = m_pWnd->screen();
        const int nRoom = pScreen ? pScreen->availableGeometry().width() - m_pWnd->width() : nNeeded;
        const int nGrow = qMin(nNeeded, nRoom);
        if (nGrow <= 0)
            return;
        m_pMessage->resize(m_pMessage->width() + nGrow, m_pMessage->height());
        m_pWnd->setFixedSize(m_pWnd->width() + nGrow, m_pWnd->height());
        m_pWnd->move(m_pWnd->x() - nGrow / 2, m_pWnd->y());
    }
}

void CProcMsgWnd::SetTitle(const QString& text)
{
    if (m_pWnd)
        m_pWnd->setWindowTitle(text);
}

void CProcMsgWnd::SetButtonText(const QString& text)
{
    if (!m_pWnd)
        return;
    m_pButton->setText(text);
    m_pButton->repaint();
}

void CProcMsgWnd::SetRange(int nLower, int nUpper, int nStep)
{
    if (!m_pWnd)
        return;
    m_pBar->setRange(nLower, nUpper);
    m_pBar->setValue(nLower);
    m_nStep = nStep;
}

int CProcMsgWnd::StepIt(int nSteps)
{
    if (!m_pWnd)
        return 0;
    const int nPos = m_pBar->value();
    m_pBar->setValue(int(qMin(qint64(nPos) + qint64(nSteps) * m_nStep, qint64(m_pBar->maximum()))));
    return nPos;
}

void CProcMsgWnd::SetDoneLook(bool bDone)
{
    if (!m_pWnd)
        return;
    m_bDone = bDone;
    m_pWnd->setCursor(bDone ? Qt::ArrowCursor : Qt::BusyCursor);
    m_pIcon->setPixmap(IconPixmap(bDone ? kDoneIcon : kBusyIcon, m_pIcon->devicePixelRatioF()));
}

void CProcMsgWnd::HideBar()
{
    if (m_pWnd)
        m_pBar->hide();
}

void CProcMsgWnd::ShowNote(const QString& text, bool bSilent)
{
    if (!m_pWnd)
        return;
    m_pNote->setText(text);
    // Our fonts are wider than the ones the layout was drawn for: a note that needs more
    // lines than its place holds pushes the button down instead of being cut.
    const int nGrow = m_pNote->heightForWidth(m_pNote->width()) - m_pNote->height();
    if (nGrow > 0) {
        m_pNote->resize(m_pNote->width(), m_pNote->height() + nGrow);
        m_pButton->move(m_pButton->x(), m_pButton->y() + nGrow);
        m_pWnd->setFixedSize(m_pWnd->width(), m_pWnd->height() + nGrow);
    }
    m_pNote->show();
    if (!bSilent)
        CUserIO::Get().Beep(CUserIO::iconInformation);
    m_pNote->repaint();
}

void CProcMsgWnd::OfferAction(const QString& text, std::function<void()> fnAction)
{
    if (!m_pWnd || m_pAction)
        return;
    m_pAction = new QPushButton(text, m_pWnd);
    m_pAction->setObjectName("action");
    m_pAction->setFont(m_font);
    m_pAction->setAutoDefault(false);
    // The two buttons side by side, centred where the one stood.
    const QRect button = m_pButton->geometry();
    constexpr int kGap = 8;
    const int nLeft = (m_pWnd->width() - 2 * button.width() - kGap) / 2;
    m_pAction->setGeometry(nLeft, button.y(), button.width(), button.height());
    m_pButton->move(nLeft + button.width() + kGap, button.y());
    connect(m_pAction, &QPushButton::clicked, this, [this, fn = std::move(fnAction)] {
        m_pAction->setEnabled(false);
        m_pButton->setFocus();
        fn();
    });
    m_pAction->show();
}

void CProcMsgWnd::OnButton()
{
    if (!m_pWnd)
        return;
    // While the run goes on the first click only asks it to stop.
    if (m_pnStopped->load() == 0) {
        m_pnStopped->store(1);
        return;
    }
    Close();
}

void CProcMsgWnd::Close()
{
    if (!m_pWnd || m_pnStopped->load() == 0)
        return;
    if (m_pOwner) {
        m_pOwner->setEnabled(true);
        m_pOwner->raise();
        m_pOwner->activateWindow();
    }
    DestroyWindow();
    emit Closed();
}

void CProcMsgWnd::DestroyWindow()
{
    QWidget* pWnd = m_pWnd;
    m_pWnd = nullptr;
    pWnd->removeEventFilter(this);
    pWnd->hide();
    // Later: the click that closes it is still being delivered to its button.
    pWnd->deleteLater();
}

bool CProcMsgWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWnd) {
        switch (pEvent->type()) {
        case QEvent::Close: // only the button closes the window
            pEvent->ignore();
            return true;
        case QEvent::Paint:
            UpdateCursor();
            break;
        case QEvent::KeyPress: {
            // Esc and Return anywhere in the window work the one button, as a click does.
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Escape || nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
                m_pButton->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CProcMsgWnd::UpdateCursor()
{
    m_pWnd->setCursor(m_pnStopped->load() != 0 ? Qt::ArrowCursor : Qt::BusyCursor);
}
