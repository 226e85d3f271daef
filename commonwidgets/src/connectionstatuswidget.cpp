/*
 * Turns each connection state reported by the session into a picture and a line of text.
 * connStatusChangeHandler() takes the state, chooses the text, resolves the picture through
 * imageFile() and stores its path in m_currentImagePath, from which updateStatusImage() draws.
 * Because the path is kept, a resize of the image label or a changed display option can redraw at
 * once without waiting for the next state. setSessionManager() makes the connection to the session
 * and shows a first state itself.
 */
#include "connectionstatuswidget.h"

#include "filesafety.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "textlabel.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

const char* const kNoConnection = ":/swf/resources/img/signal_none_red.png";
const char* const kGreen = ":/swf/resources/img/signal_green.png";
const char* const kGreenMed = ":/swf/resources/img/signal_med_green.png";
const char* const kGreenBad = ":/swf/resources/img/signal_bad_green.png";
const char* const kYellow = ":/swf/resources/img/signal_yellow.png";
const char* const kYellowMed = ":/swf/resources/img/signal_med_yellow.png";
const char* const kYellowBad = ":/swf/resources/img/signal_bad_yellow.png";

}  // namespace

ConnectionStatusWidget::ConnectionStatusWidget(QWidget* parent)
    : QWidget(parent)
    , m_noConnectionMessage(tr("No connection"))
    , m_badSignalMessage(tr("Bad connection"))
    , m_connectionMessage(tr("Good signal"))
{
    initKioskWidgetResources();
    initKioskForm(this, "ConnectionStatusWidget", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("connStatusWidgetFrame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_frame);
    auto* inner = new QVBoxLayout(m_frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    m_image = new QLabel(m_frame);
    m_image->setObjectName(QStringLiteral("lbCnnStatusImage"));
    // Keeps a picture that is smaller than the label in the middle of it.
    m_image->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_image);
    m_text = new TextLabel(m_frame);
    m_text->setObjectName(QStringLiteral("connStatusWidgetLabel"));
    // The connection text may come from the connection itself: never rich text.
    m_text->label()->setTextFormat(Qt::PlainText);
    inner->addWidget(m_text);
    // The picture is scaled to the size of this label, so the label's own resize events are
    // watched, not those of the whole widget.
    m_image->installEventFilter(this);
    m_text->setOwnerWidget(this);
}

ConnectionStatusWidget::~ConnectionStatusWidget() = default;

void ConnectionStatusWidget::setInnerObjectNames(const QString& name)
{
    // Object names are what "#name" selectors of a style sheet match: "net" gives "netFrame" and
    // "netLabel". The text widget and its inner label share one name, so one selector reaches
    // both.
    m_frame->setObjectName(name + QStringLiteral("Frame"));
    m_text->setObjectName(name + QStringLiteral("Label"));
    m_text->label()->setObjectName(name + QStringLiteral("Label"));
}

void ConnectionStatusWidget::setSessionManager(SessionManager* session)
{
    // The old session must be let go before the pointer is overwritten. Otherwise it would go on
    // changing the display, and setting the same session twice would run the handler twice for
    // each signal.
    if (m_session)
        disconnect(m_session, &SessionManager::newInetConnectionState, this,
                   &ConnectionStatusWidget::connStatusChangeHandler);
    m_session = session;
    if (session)
        connect(session, &SessionManager::newInetConnectionState, this,
                &ConnectionStatusWidget::connStatusChangeHandler);
    m_text->setSessionManager(session);
    // Runs last because imageFile() reads the theme of the new session. State -1 is neither 1 nor
    // 2, so the "no connection" picture is chosen and the level 10000 is not looked at. With a
    // null session the built-in picture is used.
    connStatusChangeHandler(-1, tr("Internet connection status"), 10000);
}

void ConnectionStatusWidget::setKeepImageProportions(bool keep)
{
    m_keepImageProportions = keep;
    updateStatusImage();
}

void ConnectionStatusWidget::setShowText(bool show)
{
    m_showText = show;
    m_text->setVisible(show);
    updateStatusImage();
}

// The skin's file wins only if there is a current theme, the name is not empty, the name resolves
// to a path and that path is an existing file; a folder does not count. In each other case the
// built-in picture is returned, so the result is a usable path even for an incomplete skin.
QString ConnectionStatusWidget::imageFile(const QString& member, const char* builtIn) const
{
    if (m_session && m_session->currentTheme() && !member.isEmpty()) {
        const QString path = FileSafety::resolveInside(m_session->currentTheme()->imagesPath(), member);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return QString::fromLatin1(builtIn);
}

void ConnectionStatusWidget::connStatusChangeHandler(int connStatusId, const QString& conStr, int signalLevel)
{
    QString text;
    // The session's own text replaces the three configured messages altogether. Without it, only
    // state 1 is judged by its level, and the other states get m_noConnectionMessage.
    if (m_useConnectionText)
        text = conStr;
    else if (connStatusId == 1)
        text = signalLevel <= -80 ? m_badSignalMessage : m_connectionMessage;
    else
        text = m_noConnectionMessage;
    m_text->setLocalizedText(text);

    if (connStatusId == 1) {
        // Levels are negative and a higher one is better: -81 gives the bad picture, -80 to -61
        // the medium one, and -60 or more the good one. The yellow pictures of state 2 use the
        // same limits.
        if (signalLevel < -80)
            m_currentImagePath = imageFile(m_greenBadSignalImage, kGreenBad);
        else if (signalLevel <= -61)
            m_currentImagePath = imageFile(m_greenMedSignalImage, kGreenMed);
        else
            m_currentImagePath = imageFile(m_greenSignalImage, kGreen);
    } else if (connStatusId == 2) {
        if (signalLevel < -80)
            m_currentImagePath = imageFile(m_yellowBadSignalImage, kYellowBad);
        else if (signalLevel <= -61)
            m_currentImagePath = imageFile(m_yellowMedSignalImage, kYellowMed);
        else
            m_currentImagePath = imageFile(m_yellowSignalImage, kYellow);
    } else {
        m_currentImagePath = imageFile(m_noConnectionImage, kNoConnection);
    }
    updateStatusImage();
}

void ConnectionStatusWidget::updateStatusImage()
{
    // The path is empty until the first state has been handled, yet the display setters may
    // already call this.
    if (m_currentImagePath.isEmpty())
        return;
    const QPixmap pixmap = cachedImage(m_currentImagePath);
    // If the picture cannot be loaded, the label keeps the one it had; the text is refreshed all
    // the same.
    if (!pixmap.isNull()) {
        const QPixmap shown = fitPixmap(pixmap, m_image->width(), m_image->height(), m_keepImageProportions);
        m_image->setPixmap(shown);
    }
    m_text->refreshText();
}

bool ConnectionStatusWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The label already has its new size when the resize event arrives, so scaling to width() and
    // height() is right here. Returning false lets the label handle the event as well.
    if (watched == m_image && event->type() == QEvent::Resize)
        updateStatusImage();
    return false;
}

PELMARK_END_NAMESPACE
