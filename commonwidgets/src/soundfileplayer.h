#pragma once

// A marker that gives its screen a sound: it carries the sound file's names and shows a
// sound-on icon in the editor; while a preview runs it is hidden. It plays nothing itself.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class SoundFilePlayer : public QWidget
{
    Q_OBJECT
public:
    explicit SoundFilePlayer(SessionManager* session, QWidget* parent = nullptr);
    ~SoundFilePlayer() override;

    // Form key "file": the sound file's name as the user chose it.
    QString file() const { return m_file; }
    void setFile(const QString& file) { m_file = file; }
    // Form key "uid": the name under which the file lies in the dealer's sound folder.
    QString uid() const { return m_uid; }
    void setUid(const QString& uid) { m_uid = uid; }

    // The file to play from the sound folder: the uid as a plain name inside it; empty when
    // the uid is no plain name or no file lies there.
    QString soundFilePath(const QString& soundFolder) const;

    QLabel* label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
    QString m_file;
    SessionManager* m_session;  // not owned; may be null
    QString m_uid;
};

PELMARK_END_NAMESPACE
