// The plug-in build's macro label blanks itself by its hide settings. The session removes
// "pay.currentsumm" for a zero input sum and "pay.count" for an empty pay pack, so these
// keys stand for a sum and for pays.

#include "inilabel.h"

#include "sessionmacrokeys.h"
#include "sessionmanager.h"

PELMARK_BEGIN_NAMESPACE

bool IniLabel::blankedByHideSettings() const
{
    if (m_iniText.isEmpty() || !m_session)
        return false;
    const QMap<QString, QString> macros = m_session->macros();
    return (m_hideIfZeroInputSumm && !macros.contains(SessionMacroKeys::kCurrentSumm))
        || (m_hideIfZeroPayboxCount && !macros.contains(SessionMacroKeys::kPayCount))
        || (m_hideIfNullMinSumm && macros.value(QStringLiteral("provider.minPaySumm")).isEmpty());
}

PELMARK_END_NAMESPACE
