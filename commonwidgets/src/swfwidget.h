#pragma once

// A Flash movie of the project or a piece of HTML on a kiosk screen. The movie plays in a
// web view through the controller's wrapper page, which embeds it and takes its file name
// and background colour from its query; HTML is shown as it is. A burst of changes
// rebuilds the view once, 400 ms after the last; with resetTimeout the view is rebuilt
// every that many seconds, so the movie starts again. The views load nothing from outside
// the controller's folder.

#include "clock.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QHBoxLayout;
#include <QWebView>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class SwfWidget : public QWidget
{
    Q_OBJECT
public:
    SwfWidget(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~SwfWidget() override;

    // Form key "fileName": a plain file name inside the project's Flash folder.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    // Form key "html": shown instead of the movie when not empty.
    QString html() const { return m_html; }
    void setHtml(const QString& html);
    // Form key "resetTimeout": seconds between restarts; 0 or less: none.
    int resetTimeout() const { return m_resetTimeout; }
    void setResetTimeout(int seconds);
    // Form key "bgcolor": the movie's background colour; empty means white.
    QString bgcolor() const { return m_bgcolor; }
    void setBgcolor(const QString& color);

    QWebView* view() const { return m_view; }
    QGroupBox* box() const { return m_box; }
    const SeamTimer& reloadTimer() const { return m_reloadTimer; }
    const SeamTimer& autoResetTimer() const { return m_autoResetTimer; }
    // The movie file in the project's Flash folder; empty without a project or for a name
    // that is no plain file name.
    QString moviePath() const;

public slots:
    void processReloadView();
    void resetReloadTimer();
    void autoReset();

private:
    QWebView* makeView();

    QGroupBox* m_box = nullptr;
    QHBoxLayout* m_boxLayout = nullptr;
    QString m_fileName;
    QString m_html;
    SessionManager* m_session;  // not owned
    QString m_name;
    QPointer<QWebView> m_view;
    int m_resetTimeout = 0;
    SeamTimer m_reloadTimer;
    SeamTimer m_autoResetTimer;
    QString m_bgcolor;
};

PELMARK_END_NAMESPACE
