/*
 * Applies edited styles to the live skin and saves it, undoing the edits in memory if the file
 * cannot be written. stage() takes a snapshot of the skin's styles and bindings before changing
 * them, and write() saves the skin or hands that snapshot to restore(). m_staged links the two
 * steps, so write() does nothing without a preceding successful stage().
 */
#include "themestylessaver.h"

#include "terminaltheme.h"

#include <QDebug>

ThemeStylesSaver::ThemeStylesSaver(TerminalTheme* theme)
    : m_theme(theme)
{ }

bool ThemeStylesSaver::fail(Step step, const QString& reason)
{
    m_failedStep = step;
    m_errorString = reason;
    qWarning().noquote() << "The skin styles could not be saved:" << reason;
    return false;
}

bool ThemeStylesSaver::stage(const Edits& edits)
{
    m_errorString.clear();
    m_failedStep = Step::None;
    m_staged = false;
    if (!m_theme)
        return fail(Step::Stage, tr("No skin is open; its styles are not saved."));
    if (m_theme->path().isEmpty())
        return fail(Step::Stage, tr("The skin has no folder yet; its styles are not saved."));

    // The snapshot must be complete before the first setter runs, or restore() would bring back
    // edited values.
    m_oldMainStyles = m_theme->mainStyles();
    m_oldSubStyles = m_theme->subStyles();
    m_oldCustomStyles = m_theme->customStyles();
    m_oldBindings = m_theme->widgetCustomStyles();
    m_theme->setMainStyles(edits.mainStyles);
    m_theme->setSubStyles(edits.subStyles);
    m_theme->setCustomStyles(edits.customStyles);
    // An empty key names no custom style; it would drop the bindings without a name.
    QStringList removed = edits.removedCustomStyles;
    removed.removeAll(QString());
    if (!removed.isEmpty())
        m_theme->removeWidgetCustomStyles(removed);
    m_staged = true;
    return true;
}

void ThemeStylesSaver::restore()
{
    m_theme->setMainStyles(m_oldMainStyles);
    m_theme->setSubStyles(m_oldSubStyles);
    m_theme->setCustomStyles(m_oldCustomStyles);
    // Staging only drops bindings, and only named ones: each of them goes back.
    const QMap<QString, QString> current = m_theme->widgetCustomStyles();
    // If widgets a and b were bound to x and y and x was removed, only b is still bound, so only a
    // is set again.
    for (auto it = m_oldBindings.cbegin(); it != m_oldBindings.cend(); ++it) {
        if (!current.contains(it.key()))
            m_theme->setWidgetCustomStyle(it.key(), it.value());
    }
}

bool ThemeStylesSaver::write()
{
    if (!m_staged)
        return false;
    // Cleared before saving, so that another try after a failure has to stage the edits again.
    m_staged = false;
    if (m_theme->save())
        return true;
    // The skin stays as its file holds it.
    restore();
    return fail(Step::Write, m_theme->errorString());
}

bool ThemeStylesSaver::save(const Edits& edits)
{
    return stage(edits) && write();
}
