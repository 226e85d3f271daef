#include "widgetstyle.h"

#include "skinfileutils.h"

#include <QDebug>
#include <QDir>

namespace {

const char* const kBorderStyleNames[] = {"none",         "dotted", "dashed", "solid", "double", "dot-dash",
                                         "dot-dot-dash", "groove", "ridge",  "inset", "outset"};
const int kBorderStyleCount = int(sizeof(kBorderStyleNames) / sizeof(kBorderStyleNames[0]));

}  // namespace

WidgetStyle::WidgetStyle()
    : bgalignment(Qt::AlignCenter)
    , bgstratch(false)
    , bgrepeat(false)
    , m_borderWidth(0)
    , m_borderStyle(0)
    , m_borderRadius(0.0)
{ }

WidgetStyle WidgetStyle::substyle(int index) const
{
    return substyles.value(index, WidgetStyle());
}

QString WidgetStyle::borderStyleName(int index)
{
    if (index < 0 || index >= kBorderStyleCount)
        return QStringLiteral("none");
    return QString::fromLatin1(kBorderStyleNames[index]);
}

QString WidgetStyle::fontText(const QFont& font)
{
    QString text;
    if (font.weight() != QFont::Normal)
        text += QString::number(font.weight()) + QLatin1Char(' ');
    if (font.style() == QFont::StyleItalic)
        text += QLatin1String("italic ");
    else if (font.style() == QFont::StyleOblique)
        text += QLatin1String("oblique ");
    text += QString::number(font.pointSize()) + QLatin1String("pt \"") + font.family() + QLatin1Char('"');
    return text;
}

QString WidgetStyle::textDecorationText(const QFont& font)
{
    QString text;
    if (font.underline())
        text += QLatin1String("underline");
    if (font.strikeOut()) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QLatin1String("line-through");
    }
    return text;
}

QStringList WidgetStyle::backgroundRules(const QString& imagesPath) const
{
    QStringList rules;
    if (bgimage.isEmpty() || imagesPath.isEmpty())
        return rules;
    // The image name comes from the skin's styles file and becomes a path: only a plain
    // file name inside the images folder is used.
    if (!SkinFiles::isPlainFileName(bgimage)) {
        qWarning() << "Background image ignored, not a plain file name:" << bgimage;
        return rules;
    }

    rules << QStringLiteral("background-color: rgba(255,255,255,0); ");
    const QString url = QDir::fromNativeSeparators(imagesPath + bgimage);
    if (bgstratch) {
        rules << QStringLiteral("border-image : url(%1) 0 0 0 0 stretch stretch; ").arg(url);
        return rules;
    }
    rules << QStringLiteral("background-image: url(%1);").arg(url);
    rules << (bgrepeat ? QStringLiteral("background-repeat : repeat-xy;")
                       : QStringLiteral("background-repeat : no-repeat;"));
    QStringList words;
    if ((bgalignment & Qt::AlignHCenter) && (bgalignment & Qt::AlignVCenter))
        words << QStringLiteral("center");
    if (bgalignment & Qt::AlignLeft)
        words << QStringLiteral("left");
    if (bgalignment & Qt::AlignRight)
        words << QStringLiteral("right");
    if (bgalignment & Qt::AlignTop)
        words << QStringLiteral("top");
    if (bgalignment & Qt::AlignBottom)
        words << QStringLiteral("bottom");
    if (!words.isEmpty())
        rules << QStringLiteral("background-position: %1;").arg(words.join(QLatin1Char(' ')));
    return rules;
}

QString WidgetStyle::styleSheet(const QString& imagesPath, const QString& selector) const
{
    QStringList decl;
    if (!m_color.isEmpty())
        decl << QStringLiteral("color:%1; ").arg(m_color);
    decl << backgroundRules(imagesPath);
    if (!bgcolor.isEmpty())
        decl << QStringLiteral("background-color:%1; ").arg(bgcolor);
    decl << QStringLiteral("border-width:%1px;").arg(m_borderWidth);
    decl << QStringLiteral("border-style:%1;").arg(borderStyleName(m_borderStyle));
    decl << QStringLiteral("border-radius:%1px;").arg(QString::number(m_borderRadius, 'g', 6));
    if (!m_borderColor.isEmpty())
        decl << QStringLiteral("border-color:%1;").arg(m_borderColor);
    decl << QStringLiteral("font : %1; ").arg(fontText(m_font));
    const QString decoration = textDecorationText(m_font);
    if (!decoration.isEmpty())
        decl << QStringLiteral("text-decoration : %1; ").arg(decoration);
    return QStringLiteral("\n%1{\n%2\n}\n").arg(selector, decl.join(QLatin1Char('\n')));
}

WidgetStyle WidgetStyle::fromVariantMap(const QVariantMap& map)
{
    WidgetStyle style;
    if (map.contains(QStringLiteral("objectClassName")))
        style.m_objectClassName = map.value(QStringLiteral("objectClassName")).toString();
    if (map.contains(QStringLiteral("bgcolor")))
        style.bgcolor = map.value(QStringLiteral("bgcolor")).toString();
    if (map.contains(QStringLiteral("bgimage")))
        style.bgimage = map.value(QStringLiteral("bgimage")).toString();
    if (map.contains(QStringLiteral("bgstratch")))
        style.bgstratch = map.value(QStringLiteral("bgstratch")).toBool();
    if (map.contains(QStringLiteral("bgrepeat")))
        style.bgrepeat = map.value(QStringLiteral("bgrepeat")).toBool();
    if (map.contains(QStringLiteral("bgalignment")))
        style.bgalignment = Qt::Alignment(map.value(QStringLiteral("bgalignment")).toInt());
    if (map.contains(QStringLiteral("color")))
        style.m_color = map.value(QStringLiteral("color")).toString();
    if (map.contains(QStringLiteral("border"))) {
        const QVariantMap border = map.value(QStringLiteral("border")).toMap();
        if (border.contains(QStringLiteral("width")))
            style.m_borderWidth = border.value(QStringLiteral("width")).toInt();
        if (border.contains(QStringLiteral("style")))
            style.m_borderStyle = border.value(QStringLiteral("style")).toInt();
        if (border.contains(QStringLiteral("radius")))
            style.m_borderRadius = border.value(QStringLiteral("radius")).toDouble();
        if (border.contains(QStringLiteral("color")))
            style.m_borderColor = border.value(QStringLiteral("color")).toString();
    }
    if (map.contains(QStringLiteral("font"))) {
        QFont font;
        font.fromString(map.value(QStringLiteral("font")).toString());
        style.m_font = font;
    }
    if (map.contains(QStringLiteral("favoritesStyle"))) {
        const QVariantMap fav = map.value(QStringLiteral("favoritesStyle")).toMap();
        if (fav.contains(QStringLiteral("nextButtonImage")))
            style.favoritesStyle.setNextButtonImage(fav.value(QStringLiteral("nextButtonImage")).toString());
        if (fav.contains(QStringLiteral("prevButtonImage")))
            style.favoritesStyle.setPrevButtonImage(fav.value(QStringLiteral("prevButtonImage")).toString());
    }
    if (map.contains(QStringLiteral("substyles"))) {
        style.substyles.clear();
        const QVariantMap subs = map.value(QStringLiteral("substyles")).toMap();
        for (auto it = subs.cbegin(); it != subs.cend(); ++it)
            style.substyles.insert(it.key().toInt(), fromVariantMap(it.value().toMap()));
    }
    return style;
}

QVariantMap WidgetStyle::toVariantMap(const WidgetStyle& style)
{
    QVariantMap map;
    map.insert(QStringLiteral("objectClassName"), style.m_objectClassName);
    map.insert(QStringLiteral("bgcolor"), style.bgcolor);
    map.insert(QStringLiteral("bgimage"), style.bgimage);
    map.insert(QStringLiteral("bgstratch"), style.bgstratch);
    map.insert(QStringLiteral("bgrepeat"), style.bgrepeat);
    map.insert(QStringLiteral("bgalignment"), int(style.bgalignment));
    map.insert(QStringLiteral("color"), style.m_color);
    QVariantMap border;
    border.insert(QStringLiteral("width"), style.m_borderWidth);
    border.insert(QStringLiteral("style"), style.m_borderStyle);
    border.insert(QStringLiteral("radius"), style.m_borderRadius);
    border.insert(QStringLiteral("color"), style.m_borderColor);
    map.insert(QStringLiteral("border"), border);
    map.insert(QStringLiteral("font"), style.m_font.toString());
    if (!style.favoritesStyle.isEmpty()) {
        QVariantMap fav;
        fav.insert(QStringLiteral("nextButtonImage"), style.favoritesStyle.nextButtonImage());
        fav.insert(QStringLiteral("prevButtonImage"), style.favoritesStyle.prevButtonImage());
        map.insert(QStringLiteral("favoritesStyle"), fav);
    }
    if (!style.substyles.isEmpty()) {
        QVariantMap subs;
        for (auto it = style.substyles.cbegin(); it != style.substyles.cend(); ++it)
            subs.insert(QString::number(it.key()), toVariantMap(it.value()));
        map.insert(QStringLiteral("substyles"), subs);
    }
    return map;
}
