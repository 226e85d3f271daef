/*
 * Plays a GIF of the current project in a label that fills the widget. setFileName() does all the
 * loading: it drops the old movie, resolves the name, starts a new movie and arms the timer. Each
 * timeout runs resetMovie(), which calls setFileName() again with the stored name.
 */
#include "gifimage.h"

#include "filesafety.h"
#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

const int kRestartMs = 60000;

}  // namespace

GifImage::GifImage(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "GifImage", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbGifImage"));
    layout->addWidget(m_label);
    m_label->setObjectName(name);
    m_label->installEventFilter(this);
    connect(&m_resetTimer, &SeamTimer::timeout, this, &GifImage::resetMovie);
}

GifImage::~GifImage() = default;

void GifImage::setFileName(const QString& fileName)
{
    m_resetTimer.stop();
    // The name is stored before the checks below, so fileName() reports it even when no movie
    // could be loaded.
    m_fileName = fileName;
    if (m_movie) {
        // The label lets go of the movie before its deletion is scheduled.
        m_label->setMovie(nullptr);
        m_movie->deleteLater();
        m_movie = nullptr;
    }
    if (!m_session || !m_session->currentProject() || fileName.isEmpty())
        return;
    const QString path = FileSafety::resolveInside(m_session->currentProject()->gifDir(), fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_movie = new QMovie(path, QByteArray(), this);
    m_movie->setScaledSize(m_label->size());
    m_label->setMovie(m_movie);
    m_movie->start();
    m_resetTimer.setInterval(kRestartMs);
    m_resetTimer.start();
}

void GifImage::resetMovie()
{
    setFileName(m_fileName);
}

bool GifImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::Resize) {
        if (m_movie)
            m_movie->setScaledSize(m_label->size());
        // Returning true keeps the resize event from the label's own handler.
        return true;
    }
    return false;
}

PELMARK_END_NAMESPACE
