#pragma once

// The one sound output of a session: plays local sound files at full volume through a
// media player that is made on the first sound and reused afterwards. A new sound
// replaces the one still playing.

#include "pelmarknamespace.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QMediaPlayer;

PELMARK_BEGIN_NAMESPACE

class SoundController : public QObject
{
    Q_OBJECT
public:
    explicit SoundController(QObject* parent = nullptr);
    ~SoundController() override;

    // Plays the file (its callers check that it exists; an unplayable file stays silent).
    void playFile(const QString& path);
    // Plays the built-in test sound straight from the library's resources.
    void playTestSound();

private:
    QMediaPlayer* player();

    // A child of the controller, so it dies with it; the guard notices an earlier end.
    QPointer<QMediaPlayer> m_player;
};

PELMARK_END_NAMESPACE
