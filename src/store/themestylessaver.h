#pragma once

// The write of the skin style editor's Save, without a window: the edited style maps are
// staged on the live skin (its main, sub- and custom styles, then the bindings of screen
// widgets to the removed custom styles dropped), then the skin writes its styles file. A
// failed write puts the skin's styles and bindings back exactly as they were, so that the
// skin in memory matches its file again and the edits stay with the caller for another
// try. The two steps can run apart, so that a window can answer each failure.

#include "widgetstyle.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

class TerminalTheme;

class ThemeStylesSaver
{
    Q_DECLARE_TR_FUNCTIONS(ThemeStylesSaver)
public:
    using Styles = QMap<QString, WidgetStyle>;

    // What the editor has to write: its copies of the skin's style maps and the keys of the
    // custom styles removed in it.
    struct Edits
    {
        Styles mainStyles;
        Styles subStyles;
        Styles customStyles;
        QStringList removedCustomStyles;
    };

    // The step that failed last.
    enum class Step { None, Stage, Write };

    // Writes the skin's styles; a null skin fails at the first step.
    explicit ThemeStylesSaver(TerminalTheme* theme);

    // The first step: the edits take the place of the skin's styles, and the bindings to the
    // removed custom styles go. False, with errorString(), when there is no skin or it has
    // no folder to write to; the skin is not touched then.
    bool stage(const Edits& edits);
    // The second step, after a successful stage(): the skin writes its styles file. False,
    // with errorString(), when it could not; the skin's styles and bindings are then as
    // they were before stage().
    bool write();
    // Both steps.
    bool save(const Edits& edits);

    QString errorString() const { return m_errorString; }
    Step failedStep() const { return m_failedStep; }

private:
    bool fail(Step step, const QString& reason);
    void restore();

    TerminalTheme* m_theme;
    QString m_errorString;
    Step m_failedStep = Step::None;
    bool m_staged = false;
    Styles m_oldMainStyles;
    Styles m_oldSubStyles;
    Styles m_oldCustomStyles;
    QMap<QString, QString> m_oldBindings;
};
