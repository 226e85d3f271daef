#pragma once

// An animated GIF of the form project, stretched over the whole widget, restarted from its
// first frame once a minute.

#include "clock.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QWidget>

class QLabel;
#include <QMovie>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class GifImage : public QWidget
{
    Q_OBJECT
public:
    GifImage(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~GifImage() override;

    // Form key "fileName": a plain file name inside the project's GIF folder.
    QString fileName() const { return m_fileName; }
    // Loads the file and starts it from its first frame; an empty or unknown name leaves
    // the widget empty.
    void setFileName(const QString& fileName);

    QMovie* movie() const { return m_movie; }
    QLabel* label() const { return m_label; }
    const SeamTimer& resetTimer() const { return m_resetTimer; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void resetMovie();

private:
    QLabel* m_label = nullptr;
    SessionManager* m_session;  // not owned
    QString m_fileName;
    QPointer<QMovie> m_movie;
    SeamTimer m_resetTimer;
};

PELMARK_END_NAMESPACE
