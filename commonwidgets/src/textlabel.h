#pragma once

// The plain caption of kiosk forms: a translated text in an inner QLabel, styled from the
// skin and fitted to the label. Composite widgets embed it and name themselves its owner,
// so that the skin styles it from the owner's style.

#include "basetextscalewidget.h"
#include "basetextwidget.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class TextLabel : public QWidget, public BaseTextWidget, public BaseTextScaleWidget
{
    Q_OBJECT
public:
    // Without a session; the creator may give one later with setSessionManager().
    explicit TextLabel(QWidget* parent = nullptr);
    // Follows the locale of the session's current project (when there is one); the inner
    // label is named labelName.
    TextLabel(SessionManager* session, const QString& labelName, QWidget* parent = nullptr);
    ~TextLabel() override;

    // Replaces the session; makes no connection.
    void setSessionManager(SessionManager* session);
    SessionManager* sessionManager() const { return m_session; }
    // Stops following the locale of the session's current project.
    void disconnectLocaleRefresh();

    QLabel* label() const { return m_label; }

    // The inner label's size hints for a plain text are kept (the most recent
    // keptLabelHintCapacity() of them), keyed by everything they are computed from (font,
    // resolution, text, alignment, wrapping, margins, frame, size limits, direction): a
    // word-wrapped label lays its text out several times for them, and layouts ask again
    // after every change of text or font. Rich texts and pictures are not kept.
    static int keptLabelHintCount();
    static int keptLabelHintCapacity();
    static void clearKeptLabelHints();
    // Puts the text straight into the inner label, bypassing the locale texts, unfitted.
    void setLabelText(const QString& text);

    QObject* ownerWidget() const { return m_owner; }
    void setOwnerWidget(QObject* owner) { m_owner = owner; }

    QRect textRect() const override;
    QFont textFont() const override;
    QFontMetrics textFontMetrics() const override;
    QString shownText() const override;
    int textFlags() const override;
    void notifySizeChanged() override;

    // A word-wrapped label has a height for each width; an owner that sets the label's
    // height itself turns that off, so that layouts do not lay the text out for heights
    // they never give it.
    void setHeightForWidthUsed(bool used);

public slots:
    void refreshText() override;

signals:
    void sizeWasChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();

    QLabel* m_label = nullptr;
    QPointer<QObject> m_owner;
};

PELMARK_END_NAMESPACE
