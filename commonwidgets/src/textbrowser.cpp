/*
 * Builds a text area whose hidden scroll bar is driven by two labels. The constructor creates the
 * browser and the label panel, then routes the labels' events through eventFilter, which turns a
 * paging step into a scroll bar move. The label side is worked out again on every resize and
 * whenever the percentage changes.
 */
#include "textbrowser.h"

#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

const int kScrollStep = 100;

}  // namespace

TextBrowser::TextBrowser(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "TextBrowser", 650, 498);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("textBrowser"));
    // Hiding the bars only removes them from view; the vertical one still holds the range and
    // value that eventFilter changes.
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A clicked link still emits anchorClicked, but the browser does not load the target.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_panel = buildScrollPanel(this, outer, 3, m_browser, "lbTextBrowserScrollUp", "lbTextBrowserScrollDown",
                               "TextBrowser", true);

    // Must follow the fixed names set above, since the later setObjectName wins.
    m_browser->setObjectName(name + QStringLiteral("Browser"));
    m_panel.up->setObjectName(name + QStringLiteral("LbUp"));
    m_panel.down->setObjectName(name + QStringLiteral("LbDown"));
    m_panel.box->setObjectName(name + QStringLiteral("Box"));
    m_panel.down->installEventFilter(this);
    m_panel.up->installEventFilter(this);
    if (session && session->isFormViewerRun()) {
        m_panel.up->setText(QString());
        m_panel.down->setText(QString());
    }
}

TextBrowser::~TextBrowser() = default;

void TextBrowser::setButtonsPercentSize(int percent)
{
    m_buttonsPercentSize = percent;
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

bool TextBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const int step = pagingStep(m_panel, watched, event);
    // Zero means no paging, so the event goes on to its normal handling.
    if (step == 0)
        return false;
    QScrollBar* bar = m_browser->verticalScrollBar();
    // QScrollBar clamps to its range: with a maximum of 250, 200 moves down to 250, and 40 moves
    // up to 0.
    if (step > 0)
        bar->setValue(bar->value() + kScrollStep);
    else
        bar->setValue(qMax(0, bar->value() - kScrollStep));
    return true;
}

void TextBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

PELMARK_END_NAMESPACE
