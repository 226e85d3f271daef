#include "soundcontroller.h"

#include "commonresources.h"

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

namespace {

// Replaces what the player plays by the media, at full volume.
void playMedia(QMediaPlayer* mediaPlayer, const QUrl& media)
{
    mediaPlayer->stop();
    mediaPlayer->setMedia(media);
    mediaPlayer->setVolume(100);
    mediaPlayer->play();
}

}  // namespace

void SoundController::playFile(const QString& path)
{
    playMedia(player(), QUrl::fromLocalFile(path));
}

void SoundController::playTestSound()
{
    initCommonWidgetsResources();
    // Played straight from the resource: no file of a fixed name in the shared temporary
    // folder is made, read or followed.
    playMedia(player(), QUrl(QStringLiteral("qrc:/resources/sound/test.mp3")));
}

PELMARK_END_NAMESPACE
