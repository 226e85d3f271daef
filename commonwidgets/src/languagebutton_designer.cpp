// The designer build's language button switches the current project's locale.

#include "languagebutton.h"

#include "formproject.h"
#include "sessionmanager.h"

PELMARK_BEGIN_NAMESPACE

void LanguageButton::on_tbLanguageButton_clicked()
{
    if (m_session && m_session->currentProject())
        m_session->currentProject()->setCurrentLocale(m_locale);
}

PELMARK_END_NAMESPACE
