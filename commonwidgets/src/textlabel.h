#pragma once

// The plain caption of kiosk forms: a translated text in an inner QLabel, styled from the
// skin and fitted to the label. Composite widgets embed it and name themselves its owner,
// so that the skin styles it from the owner's style.

#include "basetextscalewidget.h"
#include "basetextwidget.h"
#include "pelmarknamespace.h"

#include <QLayoutItem>
#include <QPointer>
#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

// A layout item for a widget whose owner gives it its size (one that may grow both ways):
// the layout gives it the room it has within the widget's size limits and asks it for no
// size hint, which for a word-wrapped text lays the text out again after every change.
class OwnerSizedItem : public QWidgetItem
{
public:
    using QWidgetItem::QWidgetItem;

    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override { return isEmpty() ? QSize(0, 0) : wid->minimumSize(); }
    QSize maximumSize() const override { return isEmpty() ? QSize(0, 0) : wid->maximumSize(); }
    bool hasHeightForWidth() const override { return false; }
};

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

    // An owner that gives the text label its size itself (as a provider item its caption)
    // turns this on and lays the text label out with an OwnerSizedItem: layouts then give
    // it and its inner label the room they have, without laying the text out for size
    // hints and heights for widths that decide nothing. The hints are the same as ever
    // when asked for.
    void setSizeGivenByOwner(bool given);
    bool isSizeGivenByOwner() const { return m_sizeGivenByOwner; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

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
    bool m_sizeGivenByOwner = false;
};

PELMARK_END_NAMESPACE
