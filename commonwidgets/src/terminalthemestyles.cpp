// The skin's styles of live kiosk widgets: which style applies to a widget, the style of
// text-showing widgets and the style sheets built from styles, class by class.

#include "terminaltheme.h"

#include "baselineedit.h"
#include "keyboardkeys.h"
#include "kioskwidgetutils.h"
#include "namenumbers.h"
#include "textlabel.h"

#include <QStringList>
#include <QWidget>

#include <tuple>
#include <utility>

PELMARK_BEGIN_NAMESPACE

namespace {

// Joins a category and a sub-category into the key of a sub-style, such as "Buttons/@/Next".
const QString kSubStyleSeparator = QStringLiteral("/@/");

// The selector of a keyboard's buttons that the skin's keyboard style reaches.
QString digitalKeysGroup()
{
    // Builds one comma-separated selector, "QPushButton#first,QPushButton#second" and so on, so
    // that a single rule covers every key of the table.
    QStringList selectors;
    for (const KeyboardKeys::DigitalKey& key : KeyboardKeys::kDigitalKeys)
        selectors << QStringLiteral("QPushButton#") + QString::fromLatin1(key.name);
    return selectors.join(QLatin1Char(','));
}

// Works as digitalKeysGroup() does, but leaves out the keys whose table entry is not marked as
// styled; the skin's keyboard style doesn't reach those.
QString fullKeysGroup()
{
    QStringList selectors;
    for (const KeyboardKeys::FullKey& key : KeyboardKeys::kFullKeys) {
        if (key.styled)
            selectors << QStringLiteral("QPushButton#") + QString::fromLatin1(key.name);
    }
    return selectors.join(QLatin1Char(','));
}

// Sub-categories of buttons: the first text that the object name contains decides.
const char* const kButtonSubCategories[][2] = {
    {"btnProvidersWidgetNext", "Next"},
    {"onlineCheckViewNextButton", "Next"},
    {"btnProvidersWidgetPayPack", "ShowPaybox"},
    {"btnPaymentPayboxShowPack", "ShowPaybox"},
    {"btnPaymentShowPack", "ShowPaybox"},
    {"btnProvidersWidgetPrev", "Back"},
    {"btnProviderParametersBack", "Back"},
    {"btnPaymentBack", "Back"},
    {"btnPaymentPayboxBack", "Back"},
    {"informationViewCloseButton", "Back"},
    {"payDetailViewCancelButton", "Back"},
    {"btnProvidersSearchWidgetButtonClose", "Back"},
    {"btnProvidersWidgetSearch", "SearchProvider"},
    {"btnProvidersWidgetMainPage", "MainPage"},
    {"btnProviderParametersMainPage", "MainPage"},
    {"btnProviderParametersNext", "NextParameter"},
    {"btnProviderParametersPrev", "PrevParameter"},
    {"btnProviderParametersToPack", "ToPack"},
    {"payDetailViewToPackButton", "ToPack"},
    {"btnProvidersSearchWidgetButtonNext", "ListNext"},
    {"providerQuickSearchViewButtonNext", "ListNext"},
    {"btnProvidersSearchWidgetButtonPrev", "ListPrev"},
    {"providerQuickSearchViewButtonPrev", "ListPrev"},
    {"InformationTabButton", "InformationTab"},
    {"btnProviderParametersPay", "Pay"},
    {"payDetailViewPayButton", "Pay"},
    {"btnPaymentPayboxPay", "Pay"},
    {"btnPaymentPay", "Pay"},
};

// The order of the table matters, because a name only has to contain the text.
// "btnPaymentPayboxBack" also contains "btnPaymentPay", and gives "Back" only because its own
// entry comes earlier; with "btnPaymentPay" moved to the front it would give "Pay". A name without
// a match gives an empty text, and the button then takes the main style of "Buttons".
QString buttonSubCategory(const QString& objectName)
{
    for (const auto& entry : kButtonSubCategories) {
        if (objectName.contains(QLatin1String(entry[0])))
            return QString::fromLatin1(entry[1]);
    }
    return QString();
}

// Category and sub-category of a widget by its class; an empty category when the skin has
// none for it.
void widgetCategory(QObject* widget, QString* category, QString* subCategory)
{
    // Both results are emptied first, since the branches below set only what applies to their
    // class.
    category->clear();
    subCategory->clear();
    if (isKioskClass(widget, "PushButton")) {
        *category = QStringLiteral("Buttons");
        *subCategory = buttonSubCategory(widget->objectName());
    } else if (isKioskClass(widget, "ListWidget") || isKioskClass(widget, "ScrollableList")
               || isKioskClass(widget, "TextBrowser") || isKioskClass(widget, "PayPackTableWidget")) {
        *category = QStringLiteral("Lists");
    } else if (isKioskClass(widget, "SummLine")) {
        *category = QStringLiteral("SummLines");
    } else if (isKioskClass(widget, "CustomImage") || isKioskClass(widget, "ToolButton")
               || isKioskClass(widget, "SwfWidget") || isKioskClass(widget, "GifImage")) {
        *category = QStringLiteral("Images");
        // A CustomImage gets no sub-category, so it takes the main style of "Images" directly.
        if (isKioskClass(widget, "ToolButton"))
            *subCategory = QStringLiteral("ProviderImages");
        else if (isKioskClass(widget, "GifImage"))
            *subCategory = QStringLiteral("GifImages");
        else if (isKioskClass(widget, "SwfWidget"))
            *subCategory = QStringLiteral("SwfWidget");
    } else if (isKioskClass(widget, "GroupBox")) {
        *category = QStringLiteral("Containers");
    } else if (isKioskClass(widget, "BaseKeyboard")) {
        *category = QStringLiteral("Keyboards");
        // A keyboard of neither class keeps an empty sub-category and takes the main style of
        // "Keyboards".
        if (isKioskClass(widget, "KeyboardDigital"))
            *subCategory = QStringLiteral("Digital");
        else if (isKioskClass(widget, "KeyboardFull"))
            *subCategory = QStringLiteral("Full");
    } else if (isKioskClass(widget, "DigitalKeyboardButton") || isKioskClass(widget, "FullKeyboardButton")) {
        *category = QStringLiteral("CustomKbButton");
    } else if (isKioskClass(widget, "ProvidersTableWidget")
               || isKioskClass(widget, "ConnectionStatusWidget")) {
        *category = QStringLiteral("ProviderTables");
    } else if (dynamic_cast<BaseLineEdit*>(widget)) {
        *category = QStringLiteral("InputFields");
    } else if (isKioskClass(widget, "TextLabel")) {
        *category = QStringLiteral("Labels");
    } else if (isKioskClass(widget, "BackgroundWidget")) {
        *category = QStringLiteral("Backgrounds");
    }
}

// A default record with only the font and the text colour of the style.
WidgetStyle labelOf(const WidgetStyle& style)
{
    // The other properties stay at their defaults, so a caption inside a styled box takes the
    // box's font and colour without its remaining look.
    WidgetStyle label;
    label.setFont(style.font());
    label.setColor(style.color());
    return label;
}

// Compatible classes for the list of existing styles, tried in this order.
const QStringList kCompatibleClasses[] = {
    {QStringLiteral("PushButton"), QStringLiteral("LinkButton"), QStringLiteral("ProviderSearchButton")},
    {QStringLiteral("KeyboardDigital"), QStringLiteral("KeyboardFull")},
    {QStringLiteral("LineEdit"), QStringLiteral("ParameterLineEdit")},
};

// The groups work both ways: a style made for "LineEdit" fits "ParameterLineEdit" and the reverse.
// A class outside the groups fits only itself.
bool classesFit(const QString& styleClass, const QString& className)
{
    for (const QStringList& group : kCompatibleClasses) {
        if (group.contains(styleClass) && group.contains(className))
            return true;
    }
    return styleClass == className;
}

// What a style sheet is built from: the same inputs always give the same text.
struct SheetKey
{
    bool runMode;
    QString objectName;
    QString className;
    // Belongs to the key because the rules are written with this path: the same style under
    // another skin folder may give another text.
    QString imagesPath;
    WidgetStyle style;

    // Equality compares every member through this tuple. A member added to the key has to be added
    // here too, or sheets that differ only in it would be taken for the same.
    auto fields() const { return std::tie(runMode, objectName, className, imagesPath, style); }
    bool operator==(const SheetKey& other) const { return fields() == other.fields(); }
};

// Hashes only part of the key. Keys that differ just in the images path or in other style
// properties share a hash and are told apart by operator==, which costs time but never gives a
// wrong sheet.
uint qHash(const SheetKey& key, uint seed = 0)
{
    using ::qHash;
    return qHash(key.objectName, seed) ^ qHash(key.className, seed) ^ qHash(key.style.font(), seed)
        ^ qHash(key.style.color(), seed) ^ uint(key.runMode);
}

// Text fits build the sheets of the same captions again and again (before the first
// polish, in place, at each size tried); kept sheets spare that.
const int kSheetCapacity = 1024;

}  // namespace

// The first source that has a style wins, in this order: the shown style, the custom style bound
// to the object name, the sub-style, the main style of the category. Nothing is merged between
// them. Three classes get true with the record left as the caller passed it, since their sheet
// doesn't read it, so callers should pass a fresh record.
bool TerminalTheme::getWidgetStyle(QObject* widget, WidgetStyle& style) const
{
    if (!widget)
        return false;
    // Asked first, so that a previewed record overrides even the binding of the object name.
    if (!m_shownStyles.isEmpty()) {
        const auto shown = m_shownStyles.constFind(widget);
        if (shown != m_shownStyles.constEnd()) {
            style = shown.value();
            return true;
        }
    }
    const QString className = kioskClassName(widget);
    // These take a fixed transparent sheet whatever their binding.
    if (className == QLatin1String("ProviderQuickSearchWidget") || className == QLatin1String("PopupWidget")
        || className == QLatin1String("BarcodeHandlerWidget"))
        return true;
    // A binding to a custom style that the skin doesn't hold is passed over, and the widget goes
    // on to the styles of its class.
    const auto bound = m_widgetCustomStyles.constFind(widget->objectName());
    if (bound != m_widgetCustomStyles.constEnd()) {
        const auto custom = m_customStyles.constFind(bound.value());
        if (custom != m_customStyles.constEnd()) {
            style = custom.value();
            return true;
        }
    }
    QString category;
    QString subCategory;
    widgetCategory(widget, &category, &subCategory);
    if (category.isEmpty())
        return false;
    if (!subCategory.isEmpty()) {
        // The key holds both parts, for example "Images/@/GifImages". When the skin has no such
        // sub-style, the main style of "Images" applies.
        const auto sub = m_subStyles.constFind(category + kSubStyleSeparator + subCategory);
        if (sub != m_subStyles.constEnd()) {
            style = sub.value();
            return true;
        }
    }
    const auto main = m_mainStyles.constFind(category);
    if (main != m_mainStyles.constEnd()) {
        style = main.value();
        return true;
    }
    return false;
}

void TerminalTheme::setShownStyle(QWidget* widget, const WidgetStyle& style)
{
    if (!widget)
        return;
    // Connected only on the first call for a widget, so that replacing its style doesn't pile up
    // connections. The entry has to go with the widget because the key is its address: a new
    // widget created at the same address would otherwise inherit the style.
    if (!m_shownStyles.contains(widget))
        connect(widget, &QObject::destroyed, this, [this](QObject* gone) { m_shownStyles.remove(gone); });
    m_shownStyles.insert(widget, style);
}

QString TerminalTheme::buildStyleSheet(bool runMode, const QString& objectName, const QString& className,
                                       const WidgetStyle& style) const
{
    auto& kept = applicationCache<SheetKey, QString>(kSheetCapacity);
    // The images path is the only member that composeStyleSheet() reads besides its arguments. If
    // it comes to read another, that one must join the key, or a kept sheet would be returned
    // after the member changed.
    SheetKey key{runMode, objectName, className, m_imagesPath, style};
    if (const QString* sheet = kept.object(key))
        return *sheet;
    const QString sheet = composeStyleSheet(runMode, objectName, className, style);
    // The key is moved away here and must not be read afterwards. The cache gets a copy of the
    // text, so the returned one doesn't depend on how long the entry is kept.
    kept.insert(std::move(key), new QString(sheet));
    return sheet;
}

// The class name picks one branch, which writes rules for the widget and for its inner widgets,
// whose names are mostly the object name plus a suffix. A PushButton "ok" gets a transparent
// background on "#ok" and the style itself on "#okButton". The suffixes must match the object
// names that the widgets give their children, otherwise the rule reaches nothing.
QString TerminalTheme::composeStyleSheet(bool runMode, const QString& objectName, const QString& className,
                                         const WidgetStyle& style) const
{
    const QString& o = objectName;
    // The editor draws a black frame where the kiosk draws none, which keeps an otherwise
    // transparent widget visible on the grid.
    const QString outline
        = runMode ? QStringLiteral(" border: 0px; ") : QStringLiteral("border : 1px solid black;\n");
    // Completes the selectors of the provider items, which carry a number in place of the object
    // name: with 3 the item rules go to "#providerItemBox3" and "#lbProviderItemCaption3".
    const QString number = QString::number(trailingNumber(o));
    const auto rule = [this](const WidgetStyle& s, const QString& selector) {
        return s.styleSheet(m_imagesPath, selector);
    };
    // One argument substitution fills every placeholder at once, so that a "%" in an
    // object name is never read as a placeholder.
    const auto named = [&o](const char* pattern) { return QString::fromLatin1(pattern).arg(o); };
    // The meaning of a sub-style number depends on the class. In the lists 0 is the item and 1 and
    // 2 are the paging labels; in DateChooseWidget 0 and 1 are the two buttons; in SummLine 0 is
    // the value, 1 the line and 2 the box.
    const bool hasSub0 = style.substyles.contains(0);
    const bool hasSub1 = style.substyles.contains(1);
    const bool hasSub2 = style.substyles.contains(2);
    const QString transparentName = named("#%1{ background-color: rgba(255, 0, 0, 0); }");
    const QString transparentList = named("#%1List{ background-color: rgba(255, 0, 0, 0); }");
    const QString percentTransparent = QStringLiteral("{background-color: rgba(255, 0, 0, 0%);}");
    // The alpha is 0 on the kiosk, so nothing shows, and 50 in the editor, where the area of a
    // keyboard appears in a faint blue.
    const auto tint
        = [runMode](const char* pattern) { return QString::fromLatin1(pattern).arg(runMode ? 0 : 50); };

    QStringList rules;
    // The labels that page the lists: sub-styles 1 and 2.
    const auto addUpDown = [&] {
        if (hasSub1)
            rules << rule(style.substyle(1), named("#%1LbUp"));
        if (hasSub2)
            rules << rule(style.substyle(2), named("#%1LbDown"));
    };
    if (className == QLatin1String("ListWidget") || className == QLatin1String("ScrollableList")) {
        rules << transparentName << transparentList
              << QStringLiteral("#scrollableListTestBox{ background-color: rgba(255, 0, 0, 0); %1 }")
                     .arg(outline);
        if (className == QLatin1String("ListWidget")) {
            // The two list classes differ in their inner names: the style of a ListWidget goes to
            // the name plus "Box", that of a ScrollableList to the name plus "ListBox".
            rules << rule(style, named("#%1Box"));
            addUpDown();
            if (hasSub0) {
                const WidgetStyle item = style.substyle(0);
                rules << rule(item, named("#%1ItemBox"));
                // Without a text colour in the item style the captions get no rule of their own
                // here; a ScrollableList writes its caption rule in either case.
                if (!item.color().isEmpty())
                    rules << rule(labelOf(item), named("#%1ItemLabel"));
            }
        } else {
            rules << rule(style, named("#%1ListBox"));
            addUpDown();
            if (hasSub0) {
                const WidgetStyle item = style.substyle(0);
                rules << rule(item, QStringLiteral("#providerItemBox") + number)
                      << rule(labelOf(item), QStringLiteral("#lbProviderItemCaption") + number);
            }
        }
    } else if (className == QLatin1String("TextBrowser")) {
        rules << QStringLiteral("#%2{ background-color: rgba(255, 0, 0, 0); %1 }").arg(outline, o);
        addUpDown();
        if (hasSub0) {
            const WidgetStyle browser = style.substyle(0);
            rules << rule(browser, named("#%1Browser")) << rule(labelOf(browser), named("#%1Browser"));
        }
        rules << rule(style, named("#%1Box"));
    } else if (className == QLatin1String("PayPackTableWidget")) {
        rules << transparentName << transparentList << rule(style, named("#%1Box"));
        addUpDown();
    } else if (className == QLatin1String("DateChooseWidget")) {
        if (hasSub0)
            rules << rule(style.substyle(0), named("#%1ButtonUp"));
        if (hasSub1)
            rules << rule(style.substyle(1), named("#%1ButtonDown"));
        rules << rule(style, named("#%1InputField"));
    } else if (className == QLatin1String("ProviderQuickSearchWidget")
               || className == QLatin1String("PopupWidget")
               || className == QLatin1String("BarcodeHandlerWidget")
               || className == QLatin1String("CustomDigitalKeyboard")
               || className == QLatin1String("CustomFullKeyboard")) {
        // The rule goes by class, not by object name, and doesn't use the style. That is why
        // getWidgetStyle() can answer true for three of these classes without filling the record.
        rules << className + QStringLiteral("{ background-color: rgba(255, 0, 0, 0); }");
    } else if (className == QLatin1String("KeyboardDigital")) {
        // The style goes to the keys of the table; the keyboard itself gets only the tint.
        rules << rule(style, digitalKeysGroup())
              << tint("KeyboardDigital{ background-color: rgba(0, 0, 255, %1);}");
    } else if (className == QLatin1String("SummLine")) {
        // Both placeholders are filled by one arg() call, so a "%2" inside an object name stays as
        // it is instead of taking the suffix.
        const QString pattern = QStringLiteral("#%1%2");
        rules << rule(style, pattern.arg(o, QStringLiteral("Caption")));
        if (hasSub0)
            rules << rule(style.substyle(0), pattern.arg(o, QStringLiteral("Value")));
        if (hasSub1)
            rules << rule(style.substyle(1), pattern.arg(o, QStringLiteral("Line")));
        // The box rule is written in any case, while the value and the line get theirs only when
        // the sub-style exists.
        rules << rule(style.substyle(2), pattern.arg(o, QStringLiteral("Box")))
              << QStringLiteral("SummLine{ background-color: rgba(255, 0, 0, 0); }");
    } else if (className == QLatin1String("GroupBox")) {
        // The group box itself is made transparent and borderless, so the style's look comes from
        // the inner widget alone.
        rules << named("#%1{ background-color: rgba(255, 0, 0, 0); border : 0px; }")
              << rule(style, named("#%1Inner"));
    } else if (className == QLatin1String("KeyboardFull")) {
        rules << rule(style, fullKeysGroup())
              << tint("KeyboardFull{ background-color: rgba(0, 0, 255, %1);}");
    } else if (className == QLatin1String("ConnectionStatusWidget")) {
        // The frame takes the whole style, the label inside it only the font and the colour.
        rules << QStringLiteral("ConnectionStatusWidget{ background-color: rgba(255, 0, 0, 0);}")
              << rule(style, named("#%1Frame")) << rule(labelOf(style), named("#%1Label"));
    } else if (className == QLatin1String("ProvidersTableWidget")) {
        // The outer table and the containers around the items are stripped of their look, so the
        // style shows on the item boxes only. The background of the widget has alpha 0 in both
        // modes, unlike the tint of the keyboards.
        rules << rule(style, QStringLiteral("#providerItemBox") + number)
              << QStringLiteral("#providerItemPaddingBox{ border:0px; }")
              << QStringLiteral("#providerViewContainer{ border: 0px; }")
              << QStringLiteral("#providersTable{ background-color: rgba(255, 0, 0, 0); %1 }")
                     .arg(runMode ? QString() : QStringLiteral("border : 1px solid black;\n"))
              << QStringLiteral("ProvidersTableWidget{ background-color: rgba(0, 0, 255, %1); }").arg(0)
              << rule(labelOf(style), QStringLiteral("#lbProviderItemCaption") + number);
    } else if (o.startsWith(QLatin1String("#lbFavoriteItemCaption"))) {
        return QString();
    } else if (className == QLatin1String("ParameterLineEdit") || className == QLatin1String("LineEdit")
               || className == QLatin1String("DateTimeEdit")) {
        // The edit field and the selection frame take the same style; the widget around them stays
        // transparent.
        rules << className + percentTransparent << QLatin1Char('#') + o + percentTransparent
              << rule(style, QLatin1Char('#') + o + QStringLiteral("LineEdit"))
              << rule(style, QLatin1Char('#') + o + QStringLiteral("SelectFrame"));
    } else if (className == QLatin1String("SwfWidget")) {
        // For the name "movie" the widget and "#movieWeb" are made transparent and the style goes
        // to "#movieBox".
        rules << QLatin1Char('#') + o + percentTransparent
              << QLatin1Char('#') + o + QStringLiteral("Web") + percentTransparent
              << rule(style, QLatin1Char('#') + o + QStringLiteral("Box"));
    } else if (className == QLatin1String("ToolButton") || className == QLatin1String("PushButton")
               || className == QLatin1String("FullKeyboardButton")
               || className == QLatin1String("DigitalKeyboardButton")
               || className == QLatin1String("ProviderSearchButton")
               || className == QLatin1String("InformationTabButton")
               || className == QLatin1String("LinkButton")) {
        rules << QLatin1Char('#') + o + percentTransparent
              << rule(style, QLatin1Char('#') + o + QStringLiteral("Button"));
    } else if (className == QLatin1String("TextLabel") || className == QLatin1String("IniLabel")) {
        // An IniLabel is handled through the "TextLabel" selector too. The style sits on the label
        // itself, and its "#name" selector outranks the class selector, so a background in the
        // style wins over the transparent one.
        rules << QStringLiteral("TextLabel") + percentTransparent << rule(style, QLatin1Char('#') + o);
    } else if (className == QLatin1String("BackgroundWidget")) {
        rules << QStringLiteral("BackgroundWidget") + percentTransparent << rule(style, QLatin1Char('#') + o);
    } else if (!o.isEmpty()) {
        // Any other class takes the style on the widget itself. Without an object name there is
        // nothing to select by, and the sheet stays empty.
        rules << rule(style, QLatin1Char('#') + o);
    }
    return rules.join(QLatin1Char('\n'));
}

QString TerminalTheme::widgetStyleSheet(bool runMode, QObject* widget) const
{
    WidgetStyle style;
    // The record starts as a default one, which is what the classes with a fixed transparent sheet
    // pass on, as getWidgetStyle() doesn't fill it for them.
    if (!getWidgetStyle(widget, style))
        return QString();
    return buildStyleSheet(runMode, widget->objectName(), kioskClassName(widget), style);
}

QString TerminalTheme::styleSheetByName(bool runMode, const QString& name, const QString& className)
{
    // The reference into the named styles stays valid during the call, because building a sheet
    // doesn't change them.
    return buildStyleSheet(runMode, name, className, namedStyleAdding(name));
}

// Has to agree with composeStyleSheet(): a label inside a list, a table or a SummLine must be
// measured in the font that the owner's sheet gives it. A change to the part styles in one of the
// two needs the same change in the other.
WidgetStyle TerminalTheme::textLabelStyle(QWidget* widget) const
{
    if (!widget)
        return WidgetStyle();
    // Used when no owner decides. A widget without any style gets a default record that carries
    // only its class name, so the caller always has a record to work with.
    const auto fallBack = [this, widget]() {
        WidgetStyle own;
        if (getWidgetStyle(widget, own))
            return own;
        WidgetStyle unstyled;
        unstyled.setObjectClassName(kioskClassName(widget));
        return unstyled;
    };
    // A widget that is no TextLabel has no owner here, so the owner's cases below don't apply and
    // it ends with its own style.
    TextLabel* label = qobject_cast<TextLabel*>(widget);
    QObject* owner = label ? label->ownerWidget() : nullptr;
    WidgetStyle ownerStyle;
    const bool ownerResolves = owner && getWidgetStyle(owner, ownerStyle);
    if (owner && isKioskClass(owner, "ConnectionStatusWidget"))
        return ownerResolves ? labelOf(ownerStyle) : fallBack();
    if (owner && isKioskClass(owner, "ListWidget")) {
        if (!ownerResolves)
            return fallBack();
        // The captions follow the item style, sub-style 0, and the style of the list itself when
        // there is none.
        return labelOf(ownerStyle.substyles.contains(0) ? ownerStyle.substyle(0) : ownerStyle);
    }
    const QString name = widget->objectName();
    if (name.startsWith(QLatin1String("lbProviderItemCaption"))) {
        // Once the owner resolves it can't be null, which the class check below relies on.
        if (!ownerResolves)
            return fallBack();
        if (isKioskClass(owner, "ScrollableList") && ownerStyle.substyles.contains(0))
            return labelOf(ownerStyle.substyle(0));
        // Reached by a ScrollableList without an item style and by the other owners, such as a
        // ProvidersTableWidget, whose captions take the font and colour of its main style.
        return labelOf(ownerStyle);
    }
    if (name.contains(QLatin1String("SummLine"))) {
        // The caption takes the owner's whole style and the value its sub-style 0, as in the
        // SummLine rules. A value whose owner has no such sub-style falls back to the label's own
        // style.
        if (name.contains(QLatin1String("Caption")))
            return ownerResolves ? ownerStyle : fallBack();
        if (name.contains(QLatin1String("Value")) && ownerResolves && ownerStyle.substyles.contains(0))
            return ownerStyle.substyle(0);
        return fallBack();
    }
    return fallBack();
}

WidgetStyle TerminalTheme::placedTextStyle(QWidget* widget)
{
    if (!widget)
        return WidgetStyle();
    // May add a default record under a name that the skin doesn't know, which is why this method
    // is not const.
    if (stylesByObjectName())
        return namedStyleAdding(widget->objectName());
    return textLabelStyle(widget);
}

QString TerminalTheme::placedStyleSheet(bool runMode, QWidget* widget, const std::optional<QFont>& textFont,
                                        const WidgetStyle* textStyle)
{
    if (!widget)
        return QString();
    const bool byName = stylesByObjectName();
    WidgetStyle style;
    if (textFont) {
        // The given text style counts only together with a font. The style is a copy, so setting
        // the font on the next line leaves the skin's own record as it was.
        style = textStyle ? *textStyle : placedTextStyle(widget);
        style.setFont(*textFont);
    } else if (byName) {
        style = namedStyleAdding(widget->objectName());
    } else if (!getWidgetStyle(widget, style)) {
        return QString();
    }
    // A placed widget has the kiosk look; a fitted text and the styling by name follow the
    // session's state.
    const bool look = (byName || textFont) ? runMode : true;
    return buildStyleSheet(look, widget->objectName(), kioskClassName(widget), style);
}

QMap<QString, WidgetStyle> TerminalTheme::existingStyles(const QString& className) const
{
    QMap<QString, WidgetStyle> styles;
    for (auto it = m_namedStyles.cbegin(); it != m_namedStyles.cend(); ++it) {
        // The class stored in the record decides, not the name of the style: for "KeyboardFull"
        // the styles made for "KeyboardDigital" are listed too.
        if (classesFit(it.value().objectClassName(), className))
            styles.insert(it.key(), it.value());
    }
    return styles;
}

void TerminalTheme::setStylePartClipboard(const WidgetStyle& style)
{
    m_stylePartClipboard = style;
    // Tells a copied default style from a clipboard that was never filled. Set before the signal,
    // so that receivers already see the new state.
    m_hasStylePartClipboard = true;
    emit stylePartClipboardChanged();
}

void TerminalTheme::setWidgetCustomStyle(const QString& key, const QString& name)
{
    const auto it = m_widgetCustomStyles.find(key);
    if (it != m_widgetCustomStyles.end()) {
        // An empty name never gets stored: it erases an existing binding and does nothing for a
        // key without one. The change stays in memory until save().
        if (name.isEmpty())
            m_widgetCustomStyles.erase(it);
        else
            it.value() = name;
    } else if (!name.isEmpty()) {
        m_widgetCustomStyles.insert(key, name);
    }
}

void TerminalTheme::removeWidgetCustomStyles(const QStringList& names)
{
    for (const QString& name : names) {
        // The loop header has no step because erase() already returns the next entry; stepping
        // after it would skip that entry or run past the end. Several widgets can be bound to one
        // name, so the search goes on after a match.
        for (auto it = m_widgetCustomStyles.begin(); it != m_widgetCustomStyles.end();) {
            if (it.value() == name)
                it = m_widgetCustomStyles.erase(it);
            else
                ++it;
        }
    }
}

PELMARK_END_NAMESPACE
