/*
 * Builds a small icon label and turns the stored uid into a playable path. The session decides at
 * construction whether the marker is hidden or shows its icon.
 */
#include "soundfileplayer.h"

#include "filesafety.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

SoundFilePlayer::SoundFilePlayer(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "SoundFilePlayer", 90, 90);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setScaledContents(true);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    // Without a session the widget is not hidden here and its label stays empty.
    if (session) {
        if (session->isFormViewerRun()) {
            hide();
        } else {
            // Called before the pixmap is loaded from its resource path.
            initKioskWidgetResources();
            m_label->setPixmap(QPixmap(QStringLiteral("://resources/Sound-on-icon.png")));
        }
    }
}

SoundFilePlayer::~SoundFilePlayer() = default;

QString SoundFilePlayer::soundFilePath(const QString& soundFolder) const
{
    // An empty result means the uid was refused. A folder of that name also yields an empty path.
    const QString path = FileSafety::resolveInside(soundFolder, m_uid);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

PELMARK_END_NAMESPACE
