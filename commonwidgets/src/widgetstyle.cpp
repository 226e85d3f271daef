/*
 * Turns a stored skin style into Qt style sheet text and converts it to and from the variant map
 * of the skin file. fromVariantMap starts from the constructor's defaults and overwrites only what
 * the map holds; toVariantMap writes the same keys back, and both call themselves for nested
 * sub-styles. styleSheet joins the colour, background, border and font declarations into one rule,
 * taking the image part from backgroundRules and the font parts from the static text helpers.
 * Later declarations win over earlier ones, so their order is part of the result.
 */
#include "widgetstyle.h"

#include "filesafety.h"
#include "skinfilekeys.h"

#include <QDebug>
#include <QDir>

PELMARK_BEGIN_NAMESPACE

namespace {

namespace Keys = SkinFileKeys;

// The position in this table is the number kept in m_borderStyle and written to the map, so
// reordering or inserting names changes the look of styles already saved. Index 3, for instance,
// is "solid".
const char* const kBorderStyleNames[] = {"none",         "dotted", "dashed", "solid", "double", "dot-dash",
                                         "dot-dot-dash", "groove", "ridge",  "inset", "outset"};
const int kBorderStyleCount = int(sizeof(kBorderStyleNames) / sizeof(kBorderStyleNames[0]));

}  // namespace

// These values also stand for every key that a map lacks, because fromVariantMap begins with a
// default record. The colour and image texts start empty, which styleSheet takes as "write no
// declaration".
WidgetStyle::WidgetStyle()
    : bgalignment(Qt::AlignCenter)
    , bgstratch(false)
    , bgrepeat(false)
    , m_borderWidth(0)
    , m_borderStyle(0)
    , m_borderRadius(0.0)
{ }

// Comparing substyles applies this operator to the nested records too. The class name and the
// favourites images are compared although styleSheet doesn't use them, so two unequal styles can
// still give the same text.
bool WidgetStyle::operator==(const WidgetStyle& other) const
{
    // Every field: a style sheet built from one style is taken for the other when equal.
    return bgimage == other.bgimage && bgalignment == other.bgalignment && bgstratch == other.bgstratch
        && bgrepeat == other.bgrepeat && bgcolor == other.bgcolor && m_color == other.m_color
        && m_borderWidth == other.m_borderWidth && m_borderStyle == other.m_borderStyle
        && m_borderRadius == other.m_borderRadius && m_borderColor == other.m_borderColor
        && m_font == other.m_font && m_objectClassName == other.m_objectClassName
        && favoritesStyle == other.favoritesStyle && substyles == other.substyles;
}

WidgetStyle WidgetStyle::substyle(int index) const
{
    // The caller gets a copy; changing it leaves the entry in substyles as it was.
    return substyles.value(index, WidgetStyle());
}

QString WidgetStyle::borderStyleName(int index)
{
    // The index comes unchecked from the map or the setter, so numbers outside the table, negative
    // ones included, fall back to "none".
    if (index < 0 || index >= kBorderStyleCount)
        return QStringLiteral("none");
    return QString::fromLatin1(kBorderStyleNames[index]);
}

QString WidgetStyle::fontText(const QFont& font)
{
    // The parts follow the order of the CSS font shorthand: weight, style, size, family. Normal
    // weight and upright style are left out, so an italic 12 point font of family Sans gives:
    // italic 12pt "Sans". The quotes keep a family name with spaces in one piece.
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
    // The font shorthand can't carry these two, so styleSheet writes them as a declaration of
    // their own. With both set the text is "underline line-through"; with neither it is empty and
    // the declaration is dropped.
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
    if (!FileSafety::isPlainFileName(bgimage)) {
        qWarning() << "Background image ignored, not a plain file name:" << bgimage;
        return rules;
    }

    // Makes the area behind the image transparent. styleSheet adds bgcolor after these rules, so a
    // colour set in the style overrides this one.
    rules << QStringLiteral("background-color: rgba(255,255,255,0); ");
    // The folder and the name are simply joined, hence the need for a trailing separator in
    // imagesPath. A style sheet url takes forward slashes.
    const QString url = QDir::fromNativeSeparators(imagesPath + bgimage);
    // A stretched image is drawn as a border image with zero-width edges, filling the whole
    // widget. Repeat and alignment have no meaning then, so the method returns before them.
    if (bgstratch) {
        rules << QStringLiteral("border-image : url(%1) 0 0 0 0 stretch stretch; ").arg(url);
        return rules;
    }
    rules << QStringLiteral("background-image: url(%1);").arg(url);
    rules << (bgrepeat ? QStringLiteral("background-repeat : repeat-xy;")
                       : QStringLiteral("background-repeat : no-repeat;"));
    QStringList words;
    // "center" needs both centre flags, as in the default Qt::AlignCenter. A single centre flag
    // adds no word: AlignTop with AlignHCenter gives just "top", while AlignRight with AlignBottom
    // gives "right bottom".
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
    // Width, style and radius are written even at their defaults, so a fresh style yields 0px,
    // none and 0px and states explicitly that there is no border.
    decl << QStringLiteral("border-width:%1px;").arg(m_borderWidth);
    decl << QStringLiteral("border-style:%1;").arg(borderStyleName(m_borderStyle));
    decl << QStringLiteral("border-radius:%1px;").arg(QString::number(m_borderRadius, 'g', 6));
    if (!m_borderColor.isEmpty())
        decl << QStringLiteral("border-color:%1;").arg(m_borderColor);
    decl << QStringLiteral("font : %1; ").arg(fontText(m_font));
    const QString decoration = textDecorationText(m_font);
    if (!decoration.isEmpty())
        decl << QStringLiteral("text-decoration : %1; ").arg(decoration);
    // The two-argument form of arg fills both places in one pass. Chained calls would also replace
    // a %2 that happened to stand in the selector.
    return QStringLiteral("\n%1{\n%2\n}\n").arg(selector, decl.join(QLatin1Char('\n')));
}

WidgetStyle WidgetStyle::fromVariantMap(const QVariantMap& map)
{
    WidgetStyle style;
    if (map.contains(Keys::kObjectClassName))
        style.m_objectClassName = map.value(Keys::kObjectClassName).toString();
    if (map.contains(Keys::kBgColor))
        style.bgcolor = map.value(Keys::kBgColor).toString();
    if (map.contains(Keys::kBgImage))
        style.bgimage = map.value(Keys::kBgImage).toString();
    if (map.contains(Keys::kBgStretch))
        style.bgstratch = map.value(Keys::kBgStretch).toBool();
    if (map.contains(Keys::kBgRepeat))
        style.bgrepeat = map.value(Keys::kBgRepeat).toBool();
    // The alignment is stored as the integer value of the Qt flags; the default Qt::AlignCenter is
    // 132, that is 4 for horizontal plus 128 for vertical.
    if (map.contains(Keys::kBgAlignment))
        style.bgalignment = Qt::Alignment(map.value(Keys::kBgAlignment).toInt());
    if (map.contains(Keys::kColor))
        style.m_color = map.value(Keys::kColor).toString();
    // The border values sit in a nested map, and each is optional on its own: a border map with
    // only a width keeps the default style, radius and colour.
    if (map.contains(Keys::kBorder)) {
        const QVariantMap border = map.value(Keys::kBorder).toMap();
        if (border.contains(Keys::kBorderWidth))
            style.m_borderWidth = border.value(Keys::kBorderWidth).toInt();
        if (border.contains(Keys::kBorderStyle))
            style.m_borderStyle = border.value(Keys::kBorderStyle).toInt();
        if (border.contains(Keys::kBorderRadius))
            style.m_borderRadius = border.value(Keys::kBorderRadius).toDouble();
        if (border.contains(Keys::kBorderColor))
            style.m_borderColor = border.value(Keys::kBorderColor).toString();
    }
    if (map.contains(Keys::kFont)) {
        QFont font;
        font.fromString(map.value(Keys::kFont).toString());
        style.m_font = font;
    }
    if (map.contains(Keys::kFavoritesStyle)) {
        const QVariantMap fav = map.value(Keys::kFavoritesStyle).toMap();
        if (fav.contains(Keys::kNextButtonImage))
            style.favoritesStyle.setNextButtonImage(fav.value(Keys::kNextButtonImage).toString());
        if (fav.contains(Keys::kPrevButtonImage))
            style.favoritesStyle.setPrevButtonImage(fav.value(Keys::kPrevButtonImage).toString());
    }
    if (map.contains(Keys::kSubstyles)) {
        style.substyles.clear();
        const QVariantMap subs = map.value(Keys::kSubstyles).toMap();
        // Map keys are texts, the sub-style index is an int. A key that isn't a number turns into
        // 0, and when two keys give the same index the one later in text order replaces the
        // earlier.
        for (auto it = subs.cbegin(); it != subs.cend(); ++it)
            style.substyles.insert(it.key().toInt(), fromVariantMap(it.value().toMap()));
    }
    return style;
}

QVariantMap WidgetStyle::toVariantMap(const WidgetStyle& style)
{
    // The plain fields, the border and the font are written even at their defaults, so reading the
    // map back doesn't depend on the constructor's values for them.
    QVariantMap map;
    map.insert(Keys::kObjectClassName, style.m_objectClassName);
    map.insert(Keys::kBgColor, style.bgcolor);
    map.insert(Keys::kBgImage, style.bgimage);
    map.insert(Keys::kBgStretch, style.bgstratch);
    map.insert(Keys::kBgRepeat, style.bgrepeat);
    map.insert(Keys::kBgAlignment, int(style.bgalignment));
    map.insert(Keys::kColor, style.m_color);
    QVariantMap border;
    border.insert(Keys::kBorderWidth, style.m_borderWidth);
    border.insert(Keys::kBorderStyle, style.m_borderStyle);
    border.insert(Keys::kBorderRadius, style.m_borderRadius);
    border.insert(Keys::kBorderColor, style.m_borderColor);
    map.insert(Keys::kBorder, border);
    map.insert(Keys::kFont, style.m_font.toString());
    // Favourites images and sub-styles are left out when empty; fromVariantMap then keeps its
    // empty defaults, which is the same state.
    if (!style.favoritesStyle.isEmpty()) {
        QVariantMap fav;
        fav.insert(Keys::kNextButtonImage, style.favoritesStyle.nextButtonImage());
        fav.insert(Keys::kPrevButtonImage, style.favoritesStyle.prevButtonImage());
        map.insert(Keys::kFavoritesStyle, fav);
    }
    if (!style.substyles.isEmpty()) {
        QVariantMap subs;
        // As text, "10" sorts before "2"; the numeric order returns when fromVariantMap puts the
        // indexes back into an int-keyed map.
        for (auto it = style.substyles.cbegin(); it != style.substyles.cend(); ++it)
            subs.insert(QString::number(it.key()), toVariantMap(it.value()));
        map.insert(Keys::kSubstyles, subs);
    }
    return map;
}

PELMARK_END_NAMESPACE
