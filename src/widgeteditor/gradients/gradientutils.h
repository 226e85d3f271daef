#pragma once

// The skin's gradient list as XML text, and gradients as Qt style sheet expressions.
//
// The text: a document element "gradients" with one "gradient" element (attribute "name")
// per gradient, each holding one "gradientData" element (attributes "type", "spread",
// "coordinateMode" and the geometry of its type) with one "stopData" element (attribute
// "position") per stop, each holding one "colorData" element ("r", "g", "b", "a").

#include <QGradient>
#include <QString>

class GradientManager;

namespace GradientUtils {

// The whole collection, gradients in ascending order of name, indented by one space per
// level, without an XML declaration.
QString saveState(const GradientManager* manager);

// Empties the collection and adds the gradients of the text (repeated names made unique).
// False when the text is not XML, the collection then staying empty; unknown names and
// values fall back to defaults and never fail the read.
bool restoreState(GradientManager* manager, const QString& text);

// The style sheet expression of the gradient: qlineargradient, qradialgradient or
// qconicalgradient with its spread, geometry and stops; empty for a gradient of no kind.
QString styleSheetCode(const QGradient& gradient);

// Gradient kind, spread and coordinate mode names of the text form.
QString typeName(QGradient::Type type);
QString spreadName(QGradient::Spread spread);
QString coordinateModeName(QGradient::CoordinateMode mode);

}  // namespace GradientUtils
