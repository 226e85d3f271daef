#pragma once

// Layout descriptions of the types that cross the plug-in interface by pointer. The
// designer hands such objects to the payment plug-in, whose own build of the common
// library and of the box data types reads them with its own inline code: both builds
// must lay them out alike. Each library that is built twice describes its types in both
// builds (sizes, alignment, member offsets) and a test compares the designer's
// description with the one the built plug-in reports.
//
// A described class grants access with PELMARK_LAYOUT_ACCESS in its body; to describe
// another type, add the line and a describe() call to its library's layout source.

#include "pelmarknamespace.h"

#include <QString>
#include <QStringList>

#include <type_traits>

#define PELMARK_LAYOUT_ACCESS friend struct BuildLayout;

PELMARK_BEGIN_NAMESPACE

struct BuildLayout
{
    // "Type size <n> align <n>" and then " <member>@<offset>" for each member.
    static QStringList boxData();
    static QStringList commonWidgets();

    // Builds one description line from an object of the type and its members.
    template <typename T>
    class Line
    {
    public:
        explicit Line(const char* name, const T& object)
            : m_object(object)
            , m_text(QStringLiteral("%1 size %2 align %3")
                         .arg(QLatin1String(name))
                         .arg(sizeof(T))
                         .arg(alignof(T)))
        { }
        template <typename M>
        Line& member(const char* name, M T::*field)
        {
            const auto offset = reinterpret_cast<const char*>(&(m_object.*field))
                - reinterpret_cast<const char*>(&m_object);
            m_text += QStringLiteral(" %1@%2").arg(QLatin1String(name)).arg(offset);
            return *this;
        }
        QString text() const { return m_text; }

    private:
        const T& m_object;
        QString m_text;
    };
};

PELMARK_END_NAMESPACE
