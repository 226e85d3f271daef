#pragma once

// One style record of a skin: background, text colour, border and font of a kiosk widget
// or of a named style, numbered sub-styles for the parts of composite widgets and the two
// button images of the favourites table.

#include "pelmarknamespace.h"

#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <Qt>

PELMARK_BEGIN_NAMESPACE

// The button images of the favourites table; never part of the style sheet text.
class FavoritesStyle
{
public:
    QString nextButtonImage() const { return m_nextButtonImage; }
    void setNextButtonImage(const QString& image) { m_nextButtonImage = image; }
    QString prevButtonImage() const { return m_prevButtonImage; }
    void setPrevButtonImage(const QString& image) { m_prevButtonImage = image; }

    bool isEmpty() const { return m_nextButtonImage.isEmpty() && m_prevButtonImage.isEmpty(); }
    bool operator==(const FavoritesStyle& other) const
    {
        return m_nextButtonImage == other.m_nextButtonImage && m_prevButtonImage == other.m_prevButtonImage;
    }

private:
    QString m_nextButtonImage;
    QString m_prevButtonImage;
};

class WidgetStyle
{
public:
    WidgetStyle();

    QString bgImage() const { return bgimage; }
    void setBgImage(const QString& image) { bgimage = image; }
    Qt::Alignment bgAlignment() const { return bgalignment; }
    void setBgAlignment(const Qt::Alignment& alignment) { bgalignment = alignment; }
    bool isBgStretch() const { return bgstratch; }
    void setBgStretch(bool stretch) { bgstratch = stretch; }
    bool isBgRepeat() const { return bgrepeat; }
    void setBgRepeat(bool repeat) { bgrepeat = repeat; }
    QString bgColor() const { return bgcolor; }
    void setBgColor(const QString& colorText) { bgcolor = colorText; }
    QString color() const { return m_color; }
    void setColor(const QString& colorText) { m_color = colorText; }
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width) { m_borderWidth = width; }
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }
    double borderRadius() const { return m_borderRadius; }
    void setBorderRadius(double radius) { m_borderRadius = radius; }
    QString borderColor() const { return m_borderColor; }
    void setBorderColor(const QString& colorText) { m_borderColor = colorText; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QString objectClassName() const { return m_objectClassName; }
    void setObjectClassName(const QString& className) { m_objectClassName = className; }

    // The sub-style with that index, or a default record when there is none.
    WidgetStyle substyle(int index) const;

    static QString borderStyleName(int index);
    static QString fontText(const QFont& font);
    static QString textDecorationText(const QFont& font);

    // The background declarations for a skin whose images folder is imagesPath (ending
    // with a separator); empty without an image or an images folder.
    QStringList backgroundRules(const QString& imagesPath) const;
    // One style sheet rule for the selector.
    QString styleSheet(const QString& imagesPath, const QString& selector) const;

    // Every field the same, the sub-styles included.
    bool operator==(const WidgetStyle& other) const;
    bool operator!=(const WidgetStyle& other) const { return !(*this == other); }

    static WidgetStyle fromVariantMap(const QVariantMap& map);
    static QVariantMap toVariantMap(const WidgetStyle& style);

    // Read and replaced directly by their users.
    FavoritesStyle favoritesStyle;
    QMap<int, WidgetStyle> substyles;

private:
    QString bgimage;
    Qt::Alignment bgalignment;
    bool bgstratch;
    bool bgrepeat;
    QString bgcolor;
    QString m_color;
    int m_borderWidth;
    int m_borderStyle;
    double m_borderRadius;
    QString m_borderColor;
    QFont m_font;
    QString m_objectClassName;
};

PELMARK_END_NAMESPACE
