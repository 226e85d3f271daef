#pragma once

// A translator for tests of translated texts: it answers only for one translation
// context and marks each text it translates as "<source>", so a test sees which texts
// went through the translation system and in which context.

#include <QString>
#include <QTranslator>

class ContextTranslator : public QTranslator
{
public:
    explicit ContextTranslator(const char* context)
        : m_context(context)
    { }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(sourceText) + QLatin1Char('>');
    }

    bool isEmpty() const override { return false; }

private:
    const char* m_context;
};
