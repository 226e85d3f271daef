#pragma once

// The caption button of kiosk screens. Its caption is translated per locale and fitted to
// the button; a click is logged, reported to the session and, in the viewer, played as a
// short press animation before clicked() fires. It can click itself after a countdown
// (autoClick seconds) that any user action restarts.

#include "basetextwidget.h"
#include "buttontextscale.h"
#include "clock.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QWidget>

#include <QPropertyAnimation>

PELMARK_BEGIN_NAMESPACE

class PushButton : public QWidget, public BaseTextWidget, public ButtonTextScale
{
    Q_OBJECT
public:
    PushButton(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~PushButton() override;

    QPushButton* pushButton() const { return m_button; }

    // Form key "showText": whether the caption is put on the button.
    bool showText() const { return m_showText; }
    void setShowText(bool on);
    // Form key "autoClick": seconds of the self-click countdown; 0 or less: none.
    int autoClick() const { return m_autoClick; }
    void setAutoClick(int seconds) { m_autoClick = seconds; }

    // Starts (or starts again) the countdown; the caption counts the seconds down.
    void startAutoClick();
    // Ends a running countdown without a click and puts the caption back.
    void stopAutoClick();
    bool isAutoClickRunning() const;

public slots:
    void refreshText() override;
    void on_pushButton_clicked();
    void autoClickTimeOut();
    void userActionHandler();

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Stores the caption under the locale of the countdown and shows the current one.
    void setCountdownCaption(const QString& text);
    // What a press does to a running countdown: the designer's build leaves it running, the
    // plug-in's build ends it for good, so that it gives no second click
    // (pushbutton_designer.cpp, pushbutton_plugin.cpp).
    void endAutoClickOnPress();

    bool m_showText = true;
    int m_autoClick = 0;
    QPointer<SeamTimer> m_timer;
    int m_remainingTicks = 0;
    QString m_savedCaption;
    QString m_savedLocale;
    QPointer<QPropertyAnimation> m_clickAnimation;
};

PELMARK_END_NAMESPACE
