#include "basetextscalewidget.h"

#include "kioskwidgetutils.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "widgetstyle.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const int kSmallestPointSize = 6;

quint64 appliedSheets = 0;
// The size the last fit of the process ended at, where the next fit starts its search
// (GUI thread only).
int lastFittedSize = 0;
// Set by deferNextFit() until a text-scaling widget is constructed (GUI thread only).
bool deferNext = false;

void applySheet(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() == sheet)
        return;
    ++appliedSheets;
    widget->setStyleSheet(sheet);
}

// The font a child whose font is childFont gets from a style sheet whose font declaration
// was written from declared (WidgetStyle::fontText): the shorthand sets style, weight (a
// number is read on the CSS scale and divided by 8), point size and, when it names one,
// the family (as the family and as the one-name family list), and keeps the rest of the
// child's font. The result equals the sheet's font, so measures taken before the sheet
// applies serve after it too.
QFont fontUnderSheet(const QFont& childFont, const QFont& declared)
{
    QFont font = childFont;
    font.setStyle(declared.style());
    if (declared.weight() == QFont::Normal)
        font.setWeight(QFont::Normal);
    else
        font.setWeight(int(std::lround(std::min(declared.weight() / 8.0, 99.0))));
    if (declared.pointSize() > 0)
        font.setPointSizeF(declared.pointSize());
    const QString family = declared.family();
    if (!family.isEmpty()) {
        font.setFamily(family);
        font.setFamilies({family});
    }
    return font;
}

bool sameShape(const QFont& a, const QFont& b)
{
    return a.pointSize() == b.pointSize() && a.weight() == b.weight() && a.style() == b.style()
        && a.family() == b.family();
}

// A text measurement: what QFontMetrics::boundingRect gives for the font at the
// resolution, the rectangle, the flags and the text.
struct MeasureKey
{
    QFont font;
    int dpi;
    QRect rect;
    int flags;
    QString text;

    bool operator==(const MeasureKey& other) const
    {
        return dpi == other.dpi && rect == other.rect && flags == other.flags && text == other.text
            && font == other.font;
    }
};

uint qHash(const MeasureKey& key, uint seed = 0)
{
    using ::qHash;
    return qHash(key.text, seed) ^ qHash(key.font, seed)
        ^ qHash(qint64(key.rect.width()) << 32 | uint(key.rect.height()), seed)
        ^ qHash(qint64(key.rect.x()) << 32 | uint(key.rect.y()), seed) ^ uint(key.flags)
        ^ uint(key.dpi << 16);
}

const int kMeasureCapacity = 4096;

QCache<MeasureKey, QRect>& measureCache()
{
    return PELMARK_PREPEND_NAMESPACE(applicationCache)<MeasureKey, QRect>(kMeasureCapacity);
}

MeasureKey measureKey(const QFont& font, const QPaintDevice* device, const QRect& rect, int flags,
                      const QString& text)
{
    return MeasureKey{font, device ? device->logicalDpiY() : 0, rect, flags, text};
}

QRect measure(const MeasureKey& key, const QFontMetrics& metrics)
{
    const QRect bounds = metrics.boundingRect(key.rect, key.flags, key.text);
    measureCache().insert(key, new QRect(bounds));
    return bounds;
}

bool textFits(const QFont& font, const QRect& rect, int flags, const QString& text, QWidget* widget)
{
    const MeasureKey key = measureKey(font, widget, rect, flags, text);
    QRect bounds;
    if (const QRect* known = measureCache().object(key)) {
        bounds = *known;
    } else {
        const QFontMetrics metrics(font, widget);
        // Any text takes at least one line: a font whose line is taller than the rectangle
        // cannot fit, and that needs no layout of the text.
        if (!text.isEmpty() && metrics.ascent() + metrics.descent() > rect.height())
            return false;
        bounds = measure(key, metrics);
    }
    return bounds.width() <= rect.width() && bounds.height() <= rect.height();
}

}  // namespace

PELMARK_BEGIN_NAMESPACE

BaseTextScaleWidget::BaseTextScaleWidget()
    : m_textBounds()
    , m_lastRect()
    , m_lastText(QStringLiteral("nullText"))
    , m_fitDeferred(deferNext)
{
    deferNext = false;
}

BaseTextScaleWidget::~BaseTextScaleWidget() = default;

quint64 BaseTextScaleWidget::appliedStyleSheets()
{
    return appliedSheets;
}

void BaseTextScaleWidget::deferNextFit()
{
    deferNext = true;
}

void BaseTextScaleWidget::cancelDeferredFit()
{
    deferNext = false;
}

QRect BaseTextScaleWidget::measuredText(const QFont& font, const QPaintDevice* device, const QRect& rect,
                                        int flags, const QString& text)
{
    const MeasureKey key = measureKey(font, device, rect, flags, text);
    if (const QRect* known = measureCache().object(key))
        return *known;
    return measure(key, device ? QFontMetrics(font, device) : QFontMetrics(font));
}

int BaseTextScaleWidget::measuredTextCount()
{
    return measureCache().count();
}

int BaseTextScaleWidget::measuredTextCapacity()
{
    return kMeasureCapacity;
}

void BaseTextScaleWidget::clearMeasuredTexts()
{
    measureCache().clear();
}

void BaseTextScaleWidget::releaseFit()
{
    if (m_fitHolds <= 0 || --m_fitHolds > 0)
        return;
    SessionManager* session = m_heldFitSession;
    m_heldFitSession = nullptr;
    if (session)
        scaleText(session);
}

void BaseTextScaleWidget::scaleText(SessionManager* session)
{
    if (!session || m_fitDeferred)
        return;
    if (m_fitHolds > 0) {
        m_heldFitSession = session;
        return;
    }
    TerminalTheme* theme = session->currentTheme();
    if (!theme)
        return;
    QWidget* widget = dynamic_cast<QWidget*>(this);
    if (!widget)
        return;
    QRect rect = textRect();
    const QString text = shownText();
    const WidgetStyle style = theme->placedTextStyle(widget);
    const int border = style.borderWidth();
    rect.setWidth(rect.width() - 2 * border);
    rect.setHeight(rect.height() - 2 * border);
    if (!m_autoSizeText)
        return;

    const bool runMode = session->isFormViewerRun();
    const QFont skinFont = style.font();
    const QString sheet = theme->placedStyleSheet(runMode, widget, skinFont, &style);
    // A new skin or style gives a new sheet, so the fit is made again.
    if (rect == m_lastRect && text == m_lastText && sheet == m_lastSheet)
        return;
    m_lastRect = rect;
    m_lastText = text;
    m_lastSheet = sheet;
    const int flags = textFlags();
    // A sheet reaches the fonts of a widget that is not polished yet only when it is
    // shown; polished now, its child has the font of each sheet at once and the fit is
    // measured on it.
    widget->ensurePolished();
    m_fittedFont = skinFont;

    if (skinFont.pointSize() <= 0) {
        // A skin font sized in pixels is applied as it is and never made smaller.
        applySheet(widget, sheet);
        m_textBounds = textFontMetrics().boundingRect(rect, flags, text);
        return;
    }

    QFont expected;
    const std::optional<QFont> smaller = smallerFont(skinFont, sheet, rect, flags, text, widget, &expected);
    if (smaller)
        m_fittedFont = smaller;
    applySheet(widget, smaller ? theme->placedStyleSheet(runMode, widget, smaller, &style) : sheet);
    // A hidden widget's child may not show the sheet's font before the widget is shown, so
    // only a shown widget can tell that the sheet gave another font than foreseen.
    if (widget->isVisible() && !sameShape(textFont(), expected)) {
        // The sheet gave the child another font than foreseen (a font sized in pixels, for
        // instance): fit step by step on the real fonts.
        m_fittedFont = skinFont;
        stepDown(widget, theme, runMode, style, sheet, rect, flags, text);
        return;
    }
    // The child's font at the widget's resolution: what textFontMetrics() measures.
    m_textBounds = measuredText(textFont(), widget, rect, flags, text);
}

void BaseTextScaleWidget::refitText(SessionManager* session)
{
    m_lastRect = QRect();
    m_lastSheet.clear();
    scaleText(session);
}

bool BaseTextScaleWidget::fitBeforePolish(SessionManager* session, const QRect& textRectToBe)
{
    if (!session || !m_autoSizeText || m_fitDeferred)
        return false;
    TerminalTheme* theme = session->currentTheme();
    QWidget* widget = dynamic_cast<QWidget*>(this);
    if (!theme || !widget || widget->testAttribute(Qt::WA_WState_Polished))
        return false;
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (const QWidget* child : children)
        if (child->testAttribute(Qt::WA_WState_Polished))
            return false;
    const WidgetStyle style = theme->placedTextStyle(widget);
    const int border = style.borderWidth();
    QRect rect = textRectToBe;
    rect.setWidth(rect.width() - 2 * border);
    rect.setHeight(rect.height() - 2 * border);
    const bool runMode = session->isFormViewerRun();
    const QFont skinFont = style.font();
    const QString sheet = theme->placedStyleSheet(runMode, widget, skinFont, &style);
    m_fittedFont = skinFont;
    if (skinFont.pointSize() <= 0) {
        applySheet(widget, sheet);
        return true;
    }
    const int flags = textFlags();
    const QString text = shownText();
    const QFont shownSkinFont = fontUnderSheet(textFont(), skinFont);
    QFont expected;
    const std::optional<QFont> smaller = smallerFont(skinFont, sheet, rect, flags, text, widget, &expected);
    if (smaller)
        m_fittedFont = smaller;
    applySheet(widget, smaller ? theme->placedStyleSheet(runMode, widget, smaller, &style) : sheet);
    m_earlyFit = EarlyFit{rect, text, flags, widget->logicalDpiY(), sheet, shownSkinFont, smaller, expected};
    return true;
}

std::optional<QFont> BaseTextScaleWidget::smallerFont(const QFont& skinFont, const QString& skinSheet,
                                                      const QRect& rect, int flags, const QString& text,
                                                      QWidget* widget, QFont* expected)
{
    // The child's font under the skin's sheet, then the size the step-down would end at.
    const QFont shown = fontUnderSheet(textFont(), skinFont);
    const std::optional<EarlyFit> early = std::exchange(m_earlyFit, std::nullopt);
    if (early && early->rect == rect && early->text == text && early->flags == flags
        && early->dpi == widget->logicalDpiY() && early->skinSheet == skinSheet && early->skinFont == shown) {
        *expected = early->expected;
        return early->smaller;
    }
    const int size = fittingPointSize(shown, textFont(), rect, flags, text, widget);
    *expected = shown;
    if (size == shown.pointSize())
        return std::nullopt;
    QFont font = shown;
    font.setPointSizeF(size);
    *expected = fontUnderSheet(textFont(), font);
    return font;
}

int BaseTextScaleWidget::fittingPointSize(const QFont& skinFont, const QFont& childFont, const QRect& rect,
                                          int flags, const QString& text, QWidget* widget) const
{
    const int skinSize = skinFont.pointSize();
    if (skinSize <= kSmallestPointSize)
        return skinSize;
    // A text of at least one line fits no rectangle without height (a layout passes
    // through height 0 when it fixes a height): the floor, without measuring.
    if (rect.height() <= 0 && !text.isEmpty())
        return kSmallestPointSize;
    // Below the skin's size the sheet is written from the child's font, so each size is
    // measured with the font that sheet gives.
    const auto fits = [&](int pointSize) {
        if (pointSize == skinSize)
            return textFits(skinFont, rect, flags, text, widget);
        QFont declared = skinFont;
        declared.setPointSizeF(pointSize);
        return textFits(fontUnderSheet(childFont, declared), rect, flags, text, widget);
    };
    // The search starts at the size the last fit ended at: the captions of one table are
    // mostly alike, so two measures usually find the size (the largest that fits; the
    // skin's size first when no fit was made yet). From there it steps by doubling
    // distances towards the answer and halves the last step.
    int low = qBound(kSmallestPointSize, lastFittedSize > 0 ? lastFittedSize : skinSize, skinSize);
    int high = skinSize;
    if (fits(low)) {
        for (int step = 1; low < skinSize; step *= 2) {
            const int probe = std::min(low + step, skinSize);
            if (!fits(probe)) {
                high = probe - 1;
                break;
            }
            low = probe;
        }
    } else {
        int failed = low;
        for (int step = 1;; step *= 2) {
            const int probe = std::max(failed - step, kSmallestPointSize);
            if (fits(probe)) {
                low = probe;
                high = failed - 1;
                break;
            }
            if (probe == kSmallestPointSize) {
                // Nothing fits: the floor.
                lastFittedSize = kSmallestPointSize;
                return kSmallestPointSize;
            }
            failed = probe;
        }
    }
    // fits(low) holds and nothing above high fits: the largest fitting size between.
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    lastFittedSize = low;
    return low;
}

void BaseTextScaleWidget::stepDown(QWidget* widget, TerminalTheme* theme, bool runMode,
                                   const WidgetStyle& style, const QString& skinSheet, const QRect& rect,
                                   int flags, const QString& text)
{
    applySheet(widget, skinSheet);
    QFont font = textFont();
    int pointSize = font.pointSize();
    m_textBounds = textFontMetrics().boundingRect(rect, flags, text);
    while (m_textBounds.width() > rect.width() || m_textBounds.height() > rect.height()) {
        if (pointSize <= kSmallestPointSize)
            break;
        --pointSize;
        font.setPointSizeF(pointSize);
        m_fittedFont = font;
        applySheet(widget, theme->placedStyleSheet(runMode, widget, font, &style));
        m_textBounds = textFontMetrics().boundingRect(rect, flags, text);
    }
}

PELMARK_END_NAMESPACE
