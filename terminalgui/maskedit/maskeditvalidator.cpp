/*
 * Prepares a masked line edit's input and judges what is typed into it. convertMask() comes first:
 * its result is the mask for the line edit and for the constructor, and the text which that edit
 * displays while empty is the template. rawValue() then walks mask, template and entry in step to
 * drop literals and blanks, and validate() matches what remains against the regular expression.
 */
#include "maskeditvalidator.h"

PELMARK_BEGIN_NAMESPACE

const QChar MaskEditValidator::blank = QChar(0x2022);

MaskEditValidator::MaskEditValidator(const QString& inputMask, const QString& maskTemplate, QObject* parent)
    : QRegExpValidator(parent)
    , m_maskTemplate(maskTemplate)
    , m_inputMask(inputMask)
{ }

// Works character by character: "+7(000)" becomes "+7(999);•". Characters without a case of their
// own pass through, so one that means something to Qt, such as '#' or '>', keeps that meaning.
QString MaskEditValidator::convertMask(const QString& providerMask)
{
    if (providerMask.isEmpty())
        return QString();
    QString result;
    result.reserve(providerMask.size() + 2);
    for (int i = 0; i < providerMask.size(); ++i) {
        const QChar c = providerMask.at(i);
        switch (c.unicode()) {
        // The provider's '0' is a required digit and '9' an optional one: Qt's the other way.
        case '0':
            result += QLatin1Char('9');
            break;
        case '9':
            result += QLatin1Char('0');
            break;
        // In Qt 'A' takes letters, 'N' letters or digits and 'X' any character; the small letter
        // makes the place optional.
        case 'L':
            result += QLatin1Char('A');
            break;
        case 'l':
            result += QLatin1Char('a');
            break;
        case 'A':
            result += QLatin1Char('N');
            break;
        case 'a':
            result += QLatin1Char('n');
            break;
        case 'C':
            result += QLatin1Char('X');
            break;
        case 'c':
            result += QLatin1Char('x');
            break;
        // An escaped character is copied with its backslash and skipped, so that "\0" stays a
        // literal zero and does not turn into a digit place.
        case '\\':
            result += c;
            if (i + 1 < providerMask.size())
                result += providerMask.at(++i);
            break;
        default:
            result += c;
            break;
        }
    }
    // A mask that ends in ";" and one character names its own blank.
    const int n = result.size();
    // "99;_" keeps its "_", while in "\;_" the semicolon is an escaped literal, so the standard
    // blank is still appended.
    const bool ownBlank
        = n > 2 && result.at(n - 2) == QLatin1Char(';') && result.at(n - 3) != QLatin1Char('\\');
    if (!ownBlank)
        result += QLatin1Char(';') + QString(blank);
    return result;
}

// i counts places of the text and template, j characters of the mask. With the mask "+7(999);•"
// and the template "+7(•••)" the text "+7(12•)" gives "12": the other places equal the template.
QString MaskEditValidator::rawValue(const QString& text) const
{
    if (m_maskTemplate.isEmpty())
        return text;
    const int n = qMin(m_maskTemplate.size(), text.size());
    const int m = m_inputMask.size();
    if (n == 0 || m == 0)
        return QString();
    const QLatin1String groupStart("[[");
    const QLatin1String groupEnd("]]");
    QString raw;
    bool group = false;
    int i = 0;
    int j = 0;
    while (j < m && i < n) {
        // Group marks move only j, as they fill no place in the text. A "[[" that no "]]" follows
        // counts as ordinary characters.
        if (m_inputMask.midRef(j, 2) == groupStart && m_inputMask.indexOf(groupEnd, j + 2) > j) {
            group = true;
            j += 2;
            continue;
        }
        if (group && m_inputMask.midRef(j, 2) == groupEnd) {
            group = false;
            j += 2;
            continue;
        }
        // An escape is two mask characters for one displayed place; counting it as one would shift
        // the rest of the walk.
        j += (m_inputMask.at(j) == QLatin1Char('\\') && j + 1 < m) ? 2 : 1;
        if (group || text.at(i) != m_maskTemplate.at(i))
            raw += text.at(i);
        ++i;
    }
    return raw;
}

QValidator::State MaskEditValidator::validate(QString& input, int& pos) const
{
    QString raw = rawValue(input);
    const State state = QRegExpValidator::validate(raw, pos);
    if (state != Invalid)
        return state;
    // A blank can get this far from inside a group or when there is no template. On a mismatch the
    // base class sets pos to the length of raw, which is no position in input, so both branches
    // set it anew.
    if (!raw.contains(blank)) {
        pos = input.size();
        return Invalid;
    }
    pos = input.indexOf(blank);
    return Intermediate;
}

PELMARK_END_NAMESPACE
