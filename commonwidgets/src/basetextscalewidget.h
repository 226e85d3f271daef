#pragma once

// The skin's text style applied to a kiosk widget, with the font made smaller, one point
// at a time down to 6 points, until the text fits the widget: the fit chooses the size, the
// skin writes the sheet. Not a QObject: the concrete widget inherits QWidget first and
// tells where its text lives.

#include "pelmarknamespace.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <optional>

class QPaintDevice;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;
class TerminalTheme;
class WidgetStyle;

class BaseTextScaleWidget
{
public:
    BaseTextScaleWidget();
    virtual ~BaseTextScaleWidget();

    // Form key "autoSizeText"; the setter does not refit.
    bool autoSizeText() const { return m_autoSizeText; }
    void setAutoSizeText(bool on) { m_autoSizeText = on; }

    // With autoSizeText on, finds the font size at which the text fits textRect() less the
    // border of the skin's style for the text (TerminalTheme::placedTextStyle): the skin's
    // size, else the largest size below it, not below 6 points (a font at 6 points or less,
    // or sized in pixels, keeps its size). The size is found with font metrics, and the
    // widget gets the skin's sheet for it in that font (TerminalTheme::placedStyleSheet), one
    // sheet set. Nothing without a session or a skin. A fit with the same rectangle, text
    // and skin sheet as the last does nothing.
    virtual void scaleText(SessionManager* session);
    // scaleText() even when the rectangle, text and skin sheet are those of the last fit, so
    // that a sheet set over the fit's since then gives way to the fit's again.
    void refitText(SessionManager* session);

    // Where the text is shown: the rectangle it must fit in, the font, metrics, text and
    // alignment flags of the child that shows it.
    virtual QRect textRect() const = 0;
    virtual QFont textFont() const = 0;
    virtual QFontMetrics textFontMetrics() const = 0;
    virtual QString shownText() const = 0;
    virtual int textFlags() const = 0;
    virtual void notifySizeChanged() = 0;

    // The bounding rectangle of the text as last measured.
    QRect textBounds() const { return m_textBounds; }

    // Style sheets set by all fits of the process so far (for measurements).
    static quint64 appliedStyleSheets();

    // The fits' text measurements are kept (the most recent measuredTextCapacity() of
    // them), so a text fitted again, by this widget or another, is not laid out again:
    // QFontMetrics::boundingRect of the font at the device's resolution for the rectangle,
    // flags and text (GUI thread only).
    static QRect measuredText(const QFont& font, const QPaintDevice* device, const QRect& rect, int flags,
                              const QString& text);
    static int measuredTextCount();
    static int measuredTextCapacity();
    static void clearMeasuredTexts();

    // The widget factory applies a form record's keys one by one, and each text they set
    // would be fitted again with a name, a wrap and a size that are not yet the widget's.
    // deferNextFit() makes the next text-scaling widget constructed skip its fits until
    // resumeFit(); cancelDeferredFit() drops a deferral that no widget took.
    static void deferNextFit();
    static void cancelDeferredFit();
    bool isFitDeferred() const { return m_fitDeferred; }
    void resumeFit() { m_fitDeferred = false; }
    // The font in which the last fit set the text (the skin's font, or that font at the
    // smaller size the text fits at); none before a fit or with autoSizeText off. A placed
    // widget's sheet is written in it (TerminalTheme::placedStyleSheet), so that styling the
    // widget again keeps the size its fit chose.
    std::optional<QFont> fittedFont() const { return m_autoSizeText ? m_fittedFont : std::nullopt; }

    // Before the widget and its children are first polished, sets the sheet that a fit at
    // rect (the widget's textRect() to be) would set: a sheet set then is only stored and
    // takes effect with the first polish, while one set later polishes the widget and its
    // children again. The fit made at the widget's real rectangle keeps the sheet when it
    // comes to the same one and replaces it otherwise. Does nothing on a polished widget,
    // without a session or skin, or with autoSizeText off; returns whether a sheet was set.
    bool fitBeforePolish(SessionManager* session, const QRect& rect);

    // A composite widget that lays a text widget out through sizes it only passes on the
    // way (a height fixed through 0, an item filled before it is placed) holds its fits:
    // while held, scaleText only notes that it was asked; when the last hold is released,
    // the widget fits once, at the size, text and style it then has, as the last of those
    // fits would have left it. Holds nest; FitHold holds for a scope.
    void holdFit() { ++m_fitHolds; }
    void releaseFit();
    bool isFitHeld() const { return m_fitHolds > 0; }
    class FitHold
    {
    public:
        explicit FitHold(BaseTextScaleWidget* widget)
            : m_widget(widget)
        {
            if (m_widget)
                m_widget->holdFit();
        }
        ~FitHold()
        {
            if (m_widget)
                m_widget->releaseFit();
        }
        FitHold(const FitHold&) = delete;
        FitHold& operator=(const FitHold&) = delete;

    private:
        BaseTextScaleWidget* m_widget;
    };

protected:
    bool m_autoSizeText = true;
    QRect m_textBounds;
    QRect m_lastRect;
    QString m_lastText;
    // The skin's sheet of the last fit, in the skin's font.
    QString m_lastSheet;

private:
    bool m_fitDeferred = false;
    int m_fitHolds = 0;
    // The session of the last fit asked while held; null when none was asked.
    SessionManager* m_heldFitSession = nullptr;
    // The font of the last fit.
    std::optional<QFont> m_fittedFont;
    // What fitBeforePolish() fitted: a fit of the same text with the same flags, resolution,
    // skin sheet and skin font in the same rectangle comes to the same font without
    // measuring again.
    struct EarlyFit
    {
        QRect rect;
        QString text;
        int flags = 0;
        int dpi = 0;
        QString skinSheet;
        QFont skinFont;
        std::optional<QFont> smaller;
        QFont expected;
    };
    std::optional<EarlyFit> m_earlyFit;

    // The size the skin's size steps down to: the largest size from skinSize down to 6
    // at which the text fits, else 6 (skinSize itself when it is 6 or less).
    int fittingPointSize(const QFont& skinFont, const QFont& childFont, const QRect& rect, int flags,
                         const QString& text, QWidget* widget) const;
    // The font of the fit below the skin's font (a point size in skinFont): the child's font
    // as the skin's sheet gives it, at the size the text fits rect at; none when it fits at
    // the skin's size. expected becomes the child's font under the sheet written in the
    // fit's font.
    std::optional<QFont> smallerFont(const QFont& skinFont, const QString& skinSheet, const QRect& rect,
                                     int flags, const QString& text, QWidget* widget, QFont* expected);
    // The fit step by step on the child's real fonts, from the skin's sheet down, one sheet
    // a size.
    void stepDown(QWidget* widget, TerminalTheme* theme, bool runMode, const WidgetStyle& style,
                  const QString& skinSheet, const QRect& rect, int flags, const QString& text);
};

PELMARK_END_NAMESPACE
