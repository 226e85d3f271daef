/*
 * Lays out a caption, a value and a connecting line by hand inside a group box. Width, scaling and
 * value changes, as well as resizes of the box, end in recalcSizes(), which places both labels
 * from their percentages and spans the line between the measured texts. Each width setter derives
 * the other share first, so the layout sees a matching pair. The caption text comes from
 * localizedText() through refreshText(), the value text from setValueText().
 */
#include "summline.h"

#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"
#include "textlabel.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <climits>

PELMARK_BEGIN_NAMESPACE

namespace {

// Percent of the width in pixels, by the formula: a width out of 0..100 percent is kept as
// the form gives it, so the pixels may be negative or wider than the box.
int percentOfWidth(int percent, int width)
{
    // The product is formed in 64 bits and the division drops the fraction: 70 percent of 583 is
    // 408 and 30 percent is 174, which leaves one pixel unused.
    return int(qBound<qint64>(INT_MIN, qint64(percent) * width / 100, INT_MAX));
}

// A size that a widget can take.
int widgetSize(int pixels)
{
    return qBound(0, pixels, QWIDGETSIZE_MAX);
}

// 100 minus the percent, the other part of the width.
int otherPercent(int percent)
{
    // In 64 bits 100 minus INT_MIN does not overflow; it is clamped to INT_MAX.
    return int(qBound<qint64>(INT_MIN, 100 - qint64(percent), INT_MAX));
}

// The width of the label's text as its font shows it, without word wrap.
int textWidth(TextLabel* label)
{
    // The label's current size is the layout rectangle, so recalcSizes() sets the geometry before
    // it measures.
    return label->textFontMetrics()
        .boundingRect(QRect(0, 0, label->width(), label->height()), int(label->label()->alignment()),
                      label->label()->text())
        .width();
}

}  // namespace

SummLine::SummLine(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(session)
{
    if (session && session->currentProject())
        connect(session->currentProject(), &FormProject::localeChanged, this, &SummLine::refreshText);
    initKioskForm(this, "SummLine", 583, 301);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("summLineBox"));
    m_box->setTitle(QString());
    layout->addWidget(m_box);
    m_line = new QFrame(m_box);
    m_line->setObjectName(QStringLiteral("lineSummLine"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_line->setGeometry(170, 170, 381, 20);
    // The children of the box are in no layout, so its resize events are the signal to place them
    // again.
    m_box->installEventFilter(this);

    m_caption = new TextLabel(session, name + QStringLiteral("Caption"), m_box);
    m_value = new TextLabel(session, name + QStringLiteral("Value"), m_box);
    m_caption->setOwnerWidget(this);
    m_value->setOwnerWidget(this);
    // A locale change reaches the caption through this widget's refreshText() instead.
    m_caption->disconnectLocaleRefresh();
    m_value->disconnectLocaleRefresh();
    connect(m_caption, &TextLabel::sizeWasChanged, this, &SummLine::textSizeChanged);
    connect(m_value, &TextLabel::sizeWasChanged, this, &SummLine::textSizeChanged);
    m_caption->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_value->label()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value shows sums and names handed over by the screens: never rich text.
    m_value->label()->setTextFormat(Qt::PlainText);

    // Replaces the fixed object names given above. With the name "total" the box becomes
    // "totalBox", so several sum lines on one form can be told apart.
    m_box->setObjectName(name + QStringLiteral("Box"));
    m_caption->setObjectName(name + QStringLiteral("Caption"));
    m_value->setObjectName(name + QStringLiteral("Value"));
    m_line->setObjectName(name + QStringLiteral("Line"));
    // Only the label gets the "0"; valueText() stays empty until setValueText() is called.
    m_value->setLabelText(QStringLiteral("0"));
}

SummLine::~SummLine() = default;

void SummLine::refreshText()
{
    m_caption->setLabelText(localizedText());
}

// Does nothing, so a size change reported by a label starts no new layout pass while recalcSizes()
// is scaling.
void SummLine::textSizeChanged()
{ }

// For a box of 600 by 60 with shares of 70 and 30 the caption gets 420 pixels and the value 180.
// With texts 100 and 40 wide the line runs from x 105 to 554, which leaves 5 pixels free at each
// text.
void SummLine::recalcSizes()
{
    const int w = m_box->width();
    const int h = m_box->height();
    const int cw = percentOfWidth(m_captionWidth, w);
    m_caption->setGeometry(0, 0, widgetSize(cw), h);
    // Equal minimum and maximum sizes pin the label to its share, so scaling its text cannot widen
    // it.
    m_caption->setMinimumSize(widgetSize(cw), h);
    m_caption->setMaximumSize(widgetSize(cw), h);
    const int ct = textWidth(m_caption);
    const int vw = percentOfWidth(m_valueWidth, w);
    // The position uses the unclamped pixels: a caption share of 120 percent puts the value past
    // the right edge, with a width of 0.
    m_value->setGeometry(cw, 0, widgetSize(vw), h);
    m_value->setMinimumSize(widgetSize(vw), h);
    m_value->setMaximumSize(widgetSize(vw), h);
    const int vt = textWidth(m_value);
    m_line->setGeometry(QRect(QPoint(ct + 5, h / 2), QPoint(w - vt - 6, h / 2 + 2)));
    m_value->scaleText(m_session);
    m_caption->scaleText(m_session);
}

void SummLine::setCaptionWidth(int percent)
{
    m_captionWidth = percent;
    m_valueWidth = otherPercent(percent);
    recalcSizes();
}

void SummLine::setValueWidth(int percent)
{
    m_valueWidth = percent;
    m_captionWidth = otherPercent(percent);
    recalcSizes();
}

void SummLine::setAutoSizeText(bool on)
{
    m_autoSizeText = on;
    m_caption->setAutoSizeText(on);
    m_value->setAutoSizeText(on);
}

void SummLine::scaleText()
{
    m_caption->scaleText(m_session);
    m_value->scaleText(m_session);
    // The layout pass scales both texts again, now at their final widths.
    recalcSizes();
}

void SummLine::setValueText(const QString& text)
{
    m_valueText = text;
    m_value->setLabelText(text);
    recalcSizes();
}

void SummLine::clearInnerStyleSheets()
{
    m_caption->setStyleSheet(QString());
    m_value->setStyleSheet(QString());
}

void SummLine::setHighlighted(bool on)
{
    // An empty style sheet brings back the look the box has without highlighting.
    m_box->setStyleSheet(
        on ? QStringLiteral("QGroupBox{background-color: rgba(255, 3, 7, 150);\tborder: solid "
                            "0px;\tborder-radius:12px;}")
           : QString());
}

bool SummLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::Resize)
        recalcSizes();
    // False lets the box handle the resize itself as well.
    return false;
}

PELMARK_END_NAMESPACE
