#include "soundcontroller.h"

#include "commonresources.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

PELMARK_BEGIN_NAMESPACE

SoundController::SoundController(QObject* parent)
    : QObject(parent)
{ }

SoundController::~SoundController() = default;

QMediaPlayer* SoundController::player()
{
    if (!m_player)
        m_player = new QMediaPlayer(this);
    return m_player;
}

void SoundController::playFile(const QString& path)
{
    QMediaPlayer* mediaPlayer = player();
    mediaPlayer->stop();
    mediaPlayer->setMedia(QUrl::fromLocalFile(path));
    mediaPlayer->setVolume(100);
    mediaPlayer->play();
}

void SoundController::playTestSound()
{
    player();
    initCommonWidgetsResources();
    const QString copy = QDir::fromNativeSeparators(QDir::tempPath()) + QStringLiteral("/test.mp3");
    // An existing copy stays as it is; a link of that name is never written through.
    const QFileInfo info(copy);
    if (!info.exists() && !info.isSymLink()) {
        if (!QFile::copy(QStringLiteral("://resources/sound/test.mp3"), copy))
            qWarning() << "Can't copy the test sound to" << QDir::toNativeSeparators(copy);
    }
    playFile(copy);
}

PELMARK_END_NAMESPACE
