#pragma once

// A read-only rich-text area without scroll bars, with an "up" and a "down" label beside
// it that scroll the text by 100 pixels when pressed. Links are shown but never followed.

#include "pelmarknamespace.h"
#include "scrollpanel.h"

#include <QWidget>

class QTextBrowser;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class TextBrowser : public QWidget
{
    Q_OBJECT
public:
    TextBrowser(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~TextBrowser() override;

    // Form key "buttonsPercentSize": side of the labels in percent of the width, kept
    // as the form gives it.
    int buttonsPercentSize() const { return m_buttonsPercentSize; }
    void setButtonsPercentSize(int percent);

    QTextBrowser* browser() const { return m_browser; }
    const ScrollPanel& panel() const { return m_panel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SessionManager* m_session;  // not owned; may be null
    int m_buttonsPercentSize = 10;
    QTextBrowser* m_browser = nullptr;
    ScrollPanel m_panel;
};

PELMARK_END_NAMESPACE
