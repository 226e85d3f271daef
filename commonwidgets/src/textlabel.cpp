#include "textlabel.h"

#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

PELMARK_BEGIN_NAMESPACE

TextLabel::TextLabel(QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(nullptr)
{
    buildForm();
}

TextLabel::TextLabel(SessionManager* session, const QString& labelName, QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(session)
{
    if (session && session->currentProject())
        connect(session->currentProject(), &FormProject::localeChanged, this, &TextLabel::refreshText);
    buildForm();
    m_label->setObjectName(labelName);
}

TextLabel::~TextLabel() = default;

void TextLabel::buildForm()
{
    initKioskForm(this, "TextLabel", 400, 300);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbTextLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QCoreApplication::translate("TextLabel", "TextLabel"));
    layout->addWidget(m_label);
}

void TextLabel::setSessionManager(SessionManager* session)
{
    m_session = session;
}

void TextLabel::disconnectLocaleRefresh()
{
    if (m_session && m_session->currentProject())
        disconnect(m_session->currentProject(), &FormProject::localeChanged, this, &TextLabel::refreshText);
}

void TextLabel::setLabelText(const QString& text)
{
    m_label->setText(text);
}

QRect TextLabel::textRect() const
{
    return QRect(0, 0, m_label->width(), m_label->height());
}

QFont TextLabel::textFont() const
{
    return m_label->font();
}

QFontMetrics TextLabel::textFontMetrics() const
{
    return m_label->fontMetrics();
}

QString TextLabel::shownText() const
{
    return m_label->text();
}

int TextLabel::textFlags() const
{
    int flags = int(m_label->alignment());
    if (m_label->wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

void TextLabel::notifySizeChanged()
{
    emit sizeWasChanged();
}

void TextLabel::refreshText()
{
    m_label->setText(localizedText());
    scaleText(m_session);
}

void TextLabel::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleText(m_session);
}

PELMARK_END_NAMESPACE
