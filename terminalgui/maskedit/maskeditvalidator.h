#pragma once

#include "pelmarknamespace.h"

#include <QRegExpValidator>
#include <QString>

PELMARK_BEGIN_NAMESPACE

// Checks the entry of a masked provider parameter field: the line edit shows the
// parameter's mask converted to a Qt input mask whose blank is "•"; validation takes the
// raw value (the entry without the mask's literals and blanks) and matches it against the
// parameter's regular expression. An entry that still has blanks to fill is intermediate.
// The payment plug-in's free-text input screen uses the plug-in's build of this library,
// whose class lives in the plug-in namespace.
class MaskEditValidator : public QRegExpValidator
{
    Q_OBJECT
public:
    // inputMask: the converted mask as given to the line edit; maskTemplate: the line
    // edit's display text with the mask and no input.
    MaskEditValidator(const QString& inputMask, const QString& maskTemplate, QObject* parent = nullptr);

    // The provider mask as a Qt input mask; an empty mask stays empty.
    static QString convertMask(const QString& providerMask);

    // The text without the mask's literals and blanks; inside a "[[...]]" group every
    // character is kept. Without a template the text is returned unchanged.
    QString rawValue(const QString& text) const;

    State validate(QString& input, int& pos) const override;

    QString maskTemplate() const { return m_maskTemplate; }
    void setMaskTemplate(const QString& maskTemplate) { m_maskTemplate = maskTemplate; }

    // The blank of every unfilled place of a masked line edit.
    static const QChar blank;

private:
    QString m_maskTemplate;
    QString m_inputMask;
};

PELMARK_END_NAMESPACE
