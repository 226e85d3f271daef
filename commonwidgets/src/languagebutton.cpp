/*
 * Fills a plain widget with one expanding tool button, without margins, so the button covers the
 * whole area. A click runs on_tbLanguageButton_clicked, whose body depends on the build.
 */
#include "languagebutton.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

LanguageButton::LanguageButton(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "LanguageButton", 400, 337);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("tbLanguageButton"));
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_button->setText(QCoreApplication::translate("LanguageButton", "..."));
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &LanguageButton::on_tbLanguageButton_clicked);
    // The caller's name replaces the fixed one set above, so a lookup or style rule by name
    // reaches the inner button.
    m_button->setObjectName(name);
    m_button->setText(QString());
}

LanguageButton::~LanguageButton() = default;

PELMARK_END_NAMESPACE
