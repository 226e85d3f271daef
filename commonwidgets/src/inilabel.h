#pragma once

// A text label whose text is a template with session macros. It shows the template as the
// session expands it, and expands it again when the session reports a new sum, a change of
// the pay pack or of the macro values, and every second or minute while the template shows
// the current date.

#include "clock.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"
#include "textlabel.h"

#include <QMap>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class IniLabel : public TextLabel
{
    Q_OBJECT
public:
    IniLabel(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~IniLabel() override;

    QString iniText() const { return m_iniText; }
    // Stores the template (property key "iniText") as the current locale's text and shows it.
    void setIniText(const QString& text);

    // Form keys of the same names. The designer's build only carries them; in the plug-in's
    // build the label shows an empty text while the session has no current sum
    // ("pay.currentsumm"), no pays ("pay.count") or no minimum sum ("provider.minPaySumm")
    // respectively.
    bool hideIfZeroInputSumm() const { return m_hideIfZeroInputSumm; }
    void setHideIfZeroInputSumm(bool on) { m_hideIfZeroInputSumm = on; }
    bool hideIfZeroPayboxCount() const { return m_hideIfZeroPayboxCount; }
    void setHideIfZeroPayboxCount(bool on) { m_hideIfZeroPayboxCount = on; }
    bool hideIfNullMinSumm() const { return m_hideIfNullMinSumm; }
    void setHideIfNullMinSumm(bool on) { m_hideIfNullMinSumm = on; }

    // The timer that repeats the expansion while the template shows the current date.
    const SeamTimer& refreshTimer() const { return m_refreshTimer; }

public slots:
    void refreshText() override;
    void currentInputSummChanged(const FixNumber& summ);
    void payPackChanged(int count);
    void refreshTime();
    void macrosChangeHandler();

private:
    void updateRefreshTimer();
    // Whether the label shows nothing, after its text is set: never in the designer's build,
    // which only stores the hide settings; in the plug-in's build when a template is set and
    // a hide setting applies to the session's macro values (inilabel_designer.cpp,
    // inilabel_plugin.cpp).
    bool blankedByHideSettings() const;

    QString m_iniText;
    bool m_hideIfZeroInputSumm = false;
    bool m_hideIfZeroPayboxCount = false;
    bool m_hideIfNullMinSumm = false;
    SeamTimer m_refreshTimer;
};

PELMARK_END_NAMESPACE
