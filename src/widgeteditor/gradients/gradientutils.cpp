/*
 * Turns gradients into XML text and back, and into style sheet expressions. Saving walks the
 * manager's map and builds one element per gradient; restoring empties the manager, parses the
 * text and adds the gradients one by one through addGradient, so its signals fire for them.
 * Reading is lenient: a bad value is replaced or skipped and the rest is still used. The writer
 * takes its words for type, spread and mode from the public name functions, while the reader
 * compares with literals of its own, so the two must be changed together.
 */
#include "gradientutils.h"

#include "gradientmanager.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <cmath>

namespace {

// Tag and attribute names used by both the writer and the reader. Changing one changes the text
// form: texts saved before would then read with defaults in its place.
const QString kGradients = QStringLiteral("gradients");
const QString kGradient = QStringLiteral("gradient");
const QString kName = QStringLiteral("name");
const QString kGradientData = QStringLiteral("gradientData");
const QString kType = QStringLiteral("type");
const QString kSpread = QStringLiteral("spread");
const QString kCoordinateMode = QStringLiteral("coordinateMode");
const QString kStopData = QStringLiteral("stopData");
const QString kPosition = QStringLiteral("position");
const QString kColorData = QStringLiteral("colorData");
const QString kStartX = QStringLiteral("startX");
const QString kStartY = QStringLiteral("startY");
const QString kEndX = QStringLiteral("endX");
const QString kEndY = QStringLiteral("endY");
const QString kCenterX = QStringLiteral("centerX");
const QString kCenterY = QStringLiteral("centerY");
const QString kFocalX = QStringLiteral("focalX");
const QString kFocalY = QStringLiteral("focalY");
const QString kRadius = QStringLiteral("radius");
const QString kAngle = QStringLiteral("angle");

// Six significant digits, in the XML and in style sheets alike: 1/3 becomes "0.333333" and 1234567
// becomes "1.23457e+06". A saved and restored gradient can therefore differ slightly from the
// first one.
QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

// A missing or unreadable number reads as 0.
qreal numberAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const qreal value = element.attribute(name).toDouble(&ok);
    return ok ? value : 0;
}

// Falls back to 0 just as numberAttribute does, so a colour whose "a" is missing reads as fully
// transparent.
int intAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok);
    return ok ? value : 0;
}

// Builds the element for one gradient without attaching it; the caller has to append it to the
// tree, or it does not appear in the text.
QDomElement saveGradient(QDomDocument& document, const QGradient& gradient)
{
    QDomElement data = document.createElement(kGradientData);
    data.setAttribute(kType, GradientUtils::typeName(gradient.type()));
    data.setAttribute(kSpread, GradientUtils::spreadName(gradient.spread()));
    data.setAttribute(kCoordinateMode, GradientUtils::coordinateModeName(gradient.coordinateMode()));

    // For a gradient without stops of its own Qt returns black at 0 and white at 1, so those two
    // are written out as real stops.
    const QGradientStops stops = gradient.stops();
    for (const QGradientStop& stop : stops) {
        QDomElement stopElement = document.createElement(kStopData);
        stopElement.setAttribute(kPosition, number(stop.first));
        QDomElement colour = document.createElement(kColorData);
        colour.setAttribute(QStringLiteral("r"), QString::number(stop.second.red()));
        colour.setAttribute(QStringLiteral("g"), QString::number(stop.second.green()));
        colour.setAttribute(QStringLiteral("b"), QString::number(stop.second.blue()));
        colour.setAttribute(QStringLiteral("a"), QString::number(stop.second.alpha()));
        stopElement.appendChild(colour);
        data.appendChild(stopElement);
    }

    // QGradient itself holds the geometry and its subclasses add just the accessors, so the cast
    // works on a plain QGradient as long as it follows type(). A gradient of no kind gets no
    // geometry attributes.
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const auto& linear = static_cast<const QLinearGradient&>(gradient);
        data.setAttribute(kStartX, number(linear.start().x()));
        data.setAttribute(kStartY, number(linear.start().y()));
        data.setAttribute(kEndX, number(linear.finalStop().x()));
        data.setAttribute(kEndY, number(linear.finalStop().y()));
        break;
    }
    case QGradient::RadialGradient: {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        data.setAttribute(kCenterX, number(radial.center().x()));
        data.setAttribute(kCenterY, number(radial.center().y()));
        data.setAttribute(kFocalX, number(radial.focalPoint().x()));
        data.setAttribute(kFocalY, number(radial.focalPoint().y()));
        data.setAttribute(kRadius, number(radial.radius()));
        break;
    }
    case QGradient::ConicalGradient: {
        const auto& conical = static_cast<const QConicalGradient&>(gradient);
        data.setAttribute(kCenterX, number(conical.center().x()));
        data.setAttribute(kCenterY, number(conical.center().y()));
        data.setAttribute(kAngle, number(conical.angle()));
        break;
    }
    default:
        break;
    }
    return data;
}

// Returns an invalid QColor when the node is not a colour element or a component lies outside 0 to
// 255. Values are not clamped: a red of 256 rejects the whole colour.
QColor readColour(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || element.tagName() != kColorData)
        return QColor();
    const int r = intAttribute(element, QStringLiteral("r"));
    const int g = intAttribute(element, QStringLiteral("g"));
    const int b = intAttribute(element, QStringLiteral("b"));
    const int a = intAttribute(element, QStringLiteral("a"));
    for (int component : {r, g, b, a}) {
        if (component < 0 || component > 255)
            return QColor();
    }
    return QColor(r, g, b, a);
}

// Builds the gradient in steps: geometry by type, then the stops, then spread and coordinate mode.
// Attributes that do not belong to the type are ignored.
QGradient readGradient(const QDomElement& data)
{
    // A null element arrives here when a gradient entry has no child. The result is a diagonal
    // gradient with Qt's own defaults for stops, spread and mode, as the steps below are skipped.
    if (data.isNull() || data.tagName() != kGradientData)
        return QLinearGradient(0, 0, 1, 1);

    const QString type = data.attribute(kType);
    const QString spread = data.attribute(kSpread);
    const QString mode = data.attribute(kCoordinateMode);

    QGradient gradient;
    // Assigning a subclass to the plain QGradient keeps type and geometry, since both are stored
    // in the base class.
    if (type == QLatin1String("LinearGradient")) {
        gradient = QLinearGradient(numberAttribute(data, kStartX), numberAttribute(data, kStartY),
                                   numberAttribute(data, kEndX), numberAttribute(data, kEndY));
    } else if (type == QLatin1String("RadialGradient")) {
        // The constructor wants the radius before the focal point, unlike the order in which
        // saveGradient writes them.
        gradient = QRadialGradient(numberAttribute(data, kCenterX), numberAttribute(data, kCenterY),
                                   numberAttribute(data, kRadius), numberAttribute(data, kFocalX),
                                   numberAttribute(data, kFocalY));
    } else if (type == QLatin1String("ConicalGradient")) {
        gradient = QConicalGradient(numberAttribute(data, kCenterX), numberAttribute(data, kCenterY),
                                    numberAttribute(data, kAngle));
    } else {
        // Any other type, "NoGradient" included, becomes the diagonal gradient, but its stops,
        // spread and mode are still read below.
        gradient = QLinearGradient(0, 0, 1, 1);
    }

    for (QDomElement child = data.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        qreal position = 0;
        QColor colour;
        if (child.tagName() == kStopData) {
            position = numberAttribute(child, kPosition);
            colour = readColour(child.firstChild());
        }
        // Positions outside 0 to 1 (or not finite) are not stops of a gradient.
        if (!std::isfinite(position) || position < 0 || position > 1)
            continue;
        // setColorAt keeps the stops sorted and replaces a stop at the same position. The elements
        // may thus come in any order, and of two stops at 0.5 the later one wins.
        gradient.setColorAt(position, colour);
    }

    if (spread == QLatin1String("RepeatSpread"))
        gradient.setSpread(QGradient::RepeatSpread);
    else if (spread == QLatin1String("ReflectSpread"))
        gradient.setSpread(QGradient::ReflectSpread);
    else
        gradient.setSpread(QGradient::PadSpread);

    // A missing or unknown mode gives StretchToDeviceMode, not the LogicalMode that a new
    // QGradient starts with.
    if (mode == QLatin1String("LogicalMode"))
        gradient.setCoordinateMode(QGradient::LogicalMode);
    else if (mode == QLatin1String("ObjectBoundingMode"))
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    else
        gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    return gradient;
}

// Alpha is written as a whole number from 0 to 255 like the other components, not as a fraction:
// half transparent red is "rgba(255, 0, 0, 128)".
QString colourCode(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

namespace GradientUtils {

// These words are stored in the text and matched literally by readGradient, so they must not be
// translated or reworded on one side alone.
QString typeName(QGradient::Type type)
{
    switch (type) {
    case QGradient::LinearGradient:
        return QStringLiteral("LinearGradient");
    case QGradient::RadialGradient:
        return QStringLiteral("RadialGradient");
    case QGradient::ConicalGradient:
        return QStringLiteral("ConicalGradient");
    default:
        return QStringLiteral("NoGradient");
    }
}

// The default branch matches the reader, which also takes an unknown spread as PadSpread.
QString spreadName(QGradient::Spread spread)
{
    switch (spread) {
    case QGradient::ReflectSpread:
        return QStringLiteral("ReflectSpread");
    case QGradient::RepeatSpread:
        return QStringLiteral("RepeatSpread");
    default:
        return QStringLiteral("PadSpread");
    }
}

// Modes without a case of their own are saved as StretchToDeviceMode, the same mode the reader
// falls back to.
QString coordinateModeName(QGradient::CoordinateMode mode)
{
    switch (mode) {
    case QGradient::LogicalMode:
        return QStringLiteral("LogicalMode");
    case QGradient::ObjectBoundingMode:
        return QStringLiteral("ObjectBoundingMode");
    default:
        return QStringLiteral("StretchToDeviceMode");
    }
}

QString saveState(const GradientManager* manager)
{
    QDomDocument document;
    QDomElement root = document.createElement(kGradients);
    document.appendChild(root);
    // Held in a local because gradients() returns a map by value: begin and end must come from the
    // same map. Its key order gives the order of the elements.
    const QMap<QString, QGradient> gradients = manager->gradients();
    for (auto it = gradients.cbegin(); it != gradients.cend(); ++it) {
        QDomElement element = document.createElement(kGradient);
        element.setAttribute(kName, it.key());
        element.appendChild(saveGradient(document, it.value()));
        root.appendChild(element);
    }
    return document.toString(1);
}

bool restoreState(GradientManager* manager, const QString& text)
{
    // Emptied before the text is parsed, which is why a failed parse leaves no gradients behind.
    // Callers that want to keep the old ones must save them first.
    manager->clear();
    QDomDocument document;
    if (!document.setContent(text))
        return false;
    const QDomElement root = document.documentElement();
    // The tag names of the root and its children are not checked. With two entries named "Sky",
    // the second is stored as "Sky1".
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        manager->addGradient(element.attribute(kName), readGradient(element.firstChildElement()));
    }
    return true;
}

// A black to white diagonal with pad spread gives "qlineargradient(spread:pad, x1:0, y1:0, x2:1,
// y2:1, stop:0 rgba(0, 0, 0, 255), stop:1 rgba(255, 255, 255, 255))". The coordinate mode is not
// part of the expression.
QString styleSheetCode(const QGradient& gradient)
{
    QStringList parts;
    QString function;
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const auto& linear = static_cast<const QLinearGradient&>(gradient);
        function = QStringLiteral("qlineargradient");
        parts << QStringLiteral("x1:%1").arg(number(linear.start().x()))
              << QStringLiteral("y1:%1").arg(number(linear.start().y()))
              << QStringLiteral("x2:%1").arg(number(linear.finalStop().x()))
              << QStringLiteral("y2:%1").arg(number(linear.finalStop().y()));
        break;
    }
    case QGradient::RadialGradient: {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        function = QStringLiteral("qradialgradient");
        parts << QStringLiteral("cx:%1").arg(number(radial.center().x()))
              << QStringLiteral("cy:%1").arg(number(radial.center().y()))
              << QStringLiteral("radius:%1").arg(number(radial.radius()))
              << QStringLiteral("fx:%1").arg(number(radial.focalPoint().x()))
              << QStringLiteral("fy:%1").arg(number(radial.focalPoint().y()));
        break;
    }
    case QGradient::ConicalGradient: {
        const auto& conical = static_cast<const QConicalGradient&>(gradient);
        function = QStringLiteral("qconicalgradient");
        parts << QStringLiteral("cx:%1").arg(number(conical.center().x()))
              << QStringLiteral("cy:%1").arg(number(conical.center().y()))
              << QStringLiteral("angle:%1").arg(number(conical.angle()));
        break;
    }
    default:
        // Leaves at once, as without a function name there is nothing to put the spread and stops
        // into.
        return QString();
    }

    QString spread;
    switch (gradient.spread()) {
    case QGradient::ReflectSpread:
        spread = QStringLiteral("reflect");
        break;
    case QGradient::RepeatSpread:
        spread = QStringLiteral("repeat");
        break;
    default:
        spread = QStringLiteral("pad");
        break;
    }
    // Put in front of the geometry already collected, so the spread comes first in the expression.
    parts.prepend(QStringLiteral("spread:") + spread);

    const QGradientStops stops = gradient.stops();
    for (const QGradientStop& stop : stops)
        parts << QStringLiteral("stop:%1 %2").arg(number(stop.first), colourCode(stop.second));
    return function + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace GradientUtils
