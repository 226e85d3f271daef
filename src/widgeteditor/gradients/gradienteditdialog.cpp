/*
 * Edits a copy of a gradient held partly in widgets and partly in members: type, spread and
 * geometry live in the boxes, while the stops and the coordinate mode live in m_stops and m_mode.
 * gradient() joins both into a new result on every call, and updatePreview() paints it after a
 * change. The stop table mirrors m_stops row for row, so changes go into m_stops first and
 * fillStops() rebuilds the table from it. m_stops has to stay sorted by position, which
 * insertStop() relies on for its search.
 */
#include "gradienteditdialog.h"

#include "gradientpreview.h"
#include "prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Coordinates outside this range are clamped when loaded, so 250 comes back as 100 from
// gradient().
constexpr double kCoordinateLimit = 100;

QString colourText(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

// Bounding-box coordinates run from 0 to 1 across the painted shape, so the diagonal fits any
// size. Returning the base class loses nothing, as QGradient itself stores the geometry of every
// kind.
QGradient GradientEditDialog::defaultGradient()
{
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::black);
    return gradient;
}

QDoubleSpinBox* GradientEditDialog::coordinateBox(const QString& objectName, double value)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(objectName);
    // Decimals and range come before the value, because setValue() rounds and clamps to what is
    // set at that moment: with the default two decimals 0.1234 would become 0.12.
    box->setDecimals(4);
    box->setRange(-kCoordinateLimit, kCoordinateLimit);
    box->setSingleStep(0.05);
    box->setValue(value);
    // Connected after setValue(), so the initial value does not run updatePreview() while the
    // preview and other boxes are still missing.
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &GradientEditDialog::updatePreview);
    return box;
}

GradientEditDialog::GradientEditDialog(const QGradient& gradient, QWidget* parent)
    : QDialog(parent)
    , m_mode(gradient.coordinateMode())
    , m_stops(gradient.stops())
{
    setObjectName(QStringLiteral("GradientEditDialog"));
    setWindowTitle(tr("Edit Gradient"));

    const QGradient source = gradient.type() == QGradient::NoGradient ? defaultGradient() : gradient;
    if (gradient.type() == QGradient::NoGradient) {
        m_mode = source.coordinateMode();
        m_stops = source.stops();
    }

    createKindBoxes(source.spread());
    createGeometryPages(source);
    createStopEditors();
    layOutEditors();

    {
        const QSignalBlocker blocker(m_type);
        // findData() gives -1 for a type the box does not list, and qMax turns that into entry 0,
        // Linear.
        m_type->setCurrentIndex(qMax(0, m_type->findData(int(source.type()))));
    }
    // The signals of the type box are not connected yet, so the page is switched by hand. Pages
    // and type entries share one order: a radial source gives index 1 in both.
    m_geometry->setCurrentIndex(m_type->currentIndex());
    connectEditors();

    fillStops(m_stops.isEmpty() ? -1 : 0);
    updatePreview();
}

void GradientEditDialog::createKindBoxes(QGradient::Spread spread)
{
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbType"));
    // gradient() reads the enumerator from the item data, so the texts can be translated freely,
    // but the order must match the pages added in createGeometryPages().
    m_type->addItem(tr("Linear"), int(QGradient::LinearGradient));
    m_type->addItem(tr("Radial"), int(QGradient::RadialGradient));
    m_type->addItem(tr("Conical"), int(QGradient::ConicalGradient));
    m_spread = new QComboBox(this);
    m_spread->setObjectName(QStringLiteral("cbSpread"));
    m_spread->addItem(tr("Pad"), int(QGradient::PadSpread));
    m_spread->addItem(tr("Reflect"), int(QGradient::ReflectSpread));
    m_spread->addItem(tr("Repeat"), int(QGradient::RepeatSpread));
    m_spread->setCurrentIndex(m_spread->findData(int(spread)));
}

void GradientEditDialog::createGeometryPages(const QGradient& source)
{
    // Every page starts from the source when it is of the page's type, else from a default.
    QLinearGradient linear(0, 0, 1, 1);
    QRadialGradient radial(0.5, 0.5, 0.5, 0.5, 0.5);
    QConicalGradient conical(0.5, 0.5, 0);
    switch (source.type()) {
    case QGradient::LinearGradient:
        // The downcast reads geometry kept in the QGradient base, so it works on a plain QGradient
        // too, provided type() matches the class.
        linear = static_cast<const QLinearGradient&>(source);
        break;
    case QGradient::RadialGradient:
        radial = static_cast<const QRadialGradient&>(source);
        break;
    case QGradient::ConicalGradient:
        conical = static_cast<const QConicalGradient&>(source);
        break;
    default:
        break;
    }

    m_geometry = new QStackedWidget(this);
    m_geometry->setObjectName(QStringLiteral("swGeometry"));
    m_geometry->addWidget(linearPage(linear));
    m_geometry->addWidget(radialPage(radial));
    m_geometry->addWidget(conicalPage(conical));
}

QWidget* GradientEditDialog::linearPage(const QLinearGradient& linear)
{
    auto* page = new QWidget(m_geometry);
    auto* form = new QFormLayout(page);
    m_startX = coordinateBox(QStringLiteral("sbStartX"), linear.start().x());
    m_startY = coordinateBox(QStringLiteral("sbStartY"), linear.start().y());
    m_endX = coordinateBox(QStringLiteral("sbEndX"), linear.finalStop().x());
    m_endY = coordinateBox(QStringLiteral("sbEndY"), linear.finalStop().y());
    form->addRow(tr("Start x"), m_startX);
    form->addRow(tr("Start y"), m_startY);
    form->addRow(tr("End x"), m_endX);
    form->addRow(tr("End y"), m_endY);
    return page;
}

QWidget* GradientEditDialog::radialPage(const QRadialGradient& radial)
{
    auto* page = new QWidget(m_geometry);
    auto* form = new QFormLayout(page);
    m_radialCenterX = coordinateBox(QStringLiteral("sbRadialCenterX"), radial.center().x());
    m_radialCenterY = coordinateBox(QStringLiteral("sbRadialCenterY"), radial.center().y());
    m_focalX = coordinateBox(QStringLiteral("sbFocalX"), radial.focalPoint().x());
    m_focalY = coordinateBox(QStringLiteral("sbFocalY"), radial.focalPoint().y());
    m_radius = coordinateBox(QStringLiteral("sbRadius"), radial.radius());
    m_radius->setMinimum(0);
    form->addRow(tr("Center x"), m_radialCenterX);
    form->addRow(tr("Center y"), m_radialCenterY);
    form->addRow(tr("Focal x"), m_focalX);
    form->addRow(tr("Focal y"), m_focalY);
    form->addRow(tr("Radius"), m_radius);
    return page;
}

QWidget* GradientEditDialog::conicalPage(const QConicalGradient& conical)
{
    auto* page = new QWidget(m_geometry);
    auto* form = new QFormLayout(page);
    m_conicalCenterX = coordinateBox(QStringLiteral("sbConicalCenterX"), conical.center().x());
    m_conicalCenterY = coordinateBox(QStringLiteral("sbConicalCenterY"), conical.center().y());
    m_angle = coordinateBox(QStringLiteral("sbAngle"), conical.angle());
    m_angle->setRange(0, 360);
    m_angle->setSingleStep(5);
    form->addRow(tr("Center x"), m_conicalCenterX);
    form->addRow(tr("Center y"), m_conicalCenterY);
    form->addRow(tr("Angle"), m_angle);
    return page;
}

void GradientEditDialog::createStopEditors()
{
    m_stopsTable = new QTableWidget(0, 2, this);
    m_stopsTable->setObjectName(QStringLiteral("twStops"));
    m_stopsTable->setHorizontalHeaderLabels({tr("Position"), tr("Colour")});
    m_stopsTable->horizontalHeader()->setStretchLastSection(true);
    m_stopsTable->verticalHeader()->hide();
    m_stopsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_stopsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stopsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stopPosition = new QDoubleSpinBox(this);
    m_stopPosition->setObjectName(QStringLiteral("sbStopPosition"));
    m_stopPosition->setRange(0, 1);
    m_stopPosition->setDecimals(4);
    m_stopPosition->setSingleStep(0.05);
    m_stopColour = new QPushButton(tr("Colour..."), this);
    m_stopColour->setObjectName(QStringLiteral("pbStopColour"));
    m_addStop = new QPushButton(tr("Add stop"), this);
    m_addStop->setObjectName(QStringLiteral("pbAddStop"));
    m_removeStop = new QPushButton(tr("Remove stop"), this);
    m_removeStop->setObjectName(QStringLiteral("pbRemoveStop"));
}

void GradientEditDialog::layOutEditors()
{
    // updatePreview() dereferences m_preview, so no slot that leads to it may fire before this
    // point.
    m_preview = new GradientPreview(this);
    m_preview->setObjectName(QStringLiteral("gradientPreview"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));

    auto* kindForm = new QFormLayout;
    kindForm->addRow(tr("Type"), m_type);
    kindForm->addRow(tr("Spread"), m_spread);
    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(new QLabel(tr("Position"), this));
    stopRow->addWidget(m_stopPosition);
    stopRow->addWidget(m_stopColour);
    auto* stopButtons = new QHBoxLayout;
    stopButtons->addWidget(m_addStop);
    stopButtons->addWidget(m_removeStop);
    stopButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kindForm);
    layout->addWidget(m_geometry);
    layout->addWidget(m_stopsTable);
    layout->addLayout(stopRow);
    layout->addLayout(stopButtons);
    layout->addWidget(m_preview);
    layout->addWidget(m_buttons);
}

void GradientEditDialog::connectEditors()
{
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GradientEditDialog::typeChanged);
    connect(m_spread, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GradientEditDialog::updatePreview);
    connect(m_stopsTable, &QTableWidget::itemSelectionChanged, this, &GradientEditDialog::stopSelected);
    connect(m_stopPosition, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &GradientEditDialog::stopPositionEdited);
    connect(m_stopColour, &QPushButton::clicked, this, &GradientEditDialog::chooseStopColour);
    connect(m_addStop, &QPushButton::clicked, this, &GradientEditDialog::addStop);
    connect(m_removeStop, &QPushButton::clicked, this, &GradientEditDialog::removeStop);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QGradient GradientEditDialog::gradient() const
{
    QGradient result;
    switch (m_type->currentData().toInt()) {
    case QGradient::RadialGradient:
        // The constructor takes the radius between center and focal point, unlike the order of the
        // boxes on the page.
        result = QRadialGradient(m_radialCenterX->value(), m_radialCenterY->value(), m_radius->value(),
                                 m_focalX->value(), m_focalY->value());
        break;
    case QGradient::ConicalGradient:
        result = QConicalGradient(m_conicalCenterX->value(), m_conicalCenterY->value(), m_angle->value());
        break;
    default:
        result = QLinearGradient(m_startX->value(), m_startY->value(), m_endX->value(), m_endY->value());
        break;
    }
    result.setSpread(QGradient::Spread(m_spread->currentData().toInt()));
    result.setCoordinateMode(m_mode);
    // With no stops left nothing is set, and Qt then uses its default of black at 0 to white at 1.
    for (const QGradientStop& stop : m_stops)
        result.setColorAt(stop.first, stop.second);
    return result;
}

void GradientEditDialog::typeChanged()
{
    // The boxes of the hidden pages keep their numbers, so switching from Linear to Radial and
    // back restores the line as it was.
    m_geometry->setCurrentIndex(m_type->currentIndex());
    updatePreview();
}

void GradientEditDialog::updatePreview()
{
    m_preview->setGradient(gradient());
}

int GradientEditDialog::currentStop() const
{
    const QList<QTableWidgetItem*> selected = m_stopsTable->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void GradientEditDialog::fillStops(int select)
{
    {
        // Without the blocker, resizing and reselecting could run stopSelected() in the middle of
        // the rebuild. It runs once below instead, when the table and m_stops agree again.
        const QSignalBlocker blocker(m_stopsTable);
        m_stopsTable->setRowCount(m_stops.size());
        for (int row = 0; row < m_stops.size(); ++row) {
            const QGradientStop& stop = m_stops.at(row);
            m_stopsTable->setItem(row, 0, new QTableWidgetItem(QString::number(stop.first, 'g', 6)));
            auto* colourItem = new QTableWidgetItem(colourText(stop.second));
            colourItem->setBackground(stop.second);
            // White text goes on dark colours that are more than half opaque: red has qGray 87 and
            // gets white, yellow has 215 and gets black. A mostly transparent colour gets black
            // whatever its shade.
            colourItem->setForeground(
                qGray(stop.second.rgb()) < 128 && stop.second.alpha() > 127 ? Qt::white : Qt::black);
            m_stopsTable->setItem(row, 1, colourItem);
        }
        m_stopsTable->clearSelection();
        // A select of -1, as after the only stop is removed, leaves nothing selected.
        if (select >= 0 && select < m_stops.size())
            m_stopsTable->selectRow(select);
    }
    stopSelected();
}

void GradientEditDialog::stopSelected()
{
    const int row = currentStop();
    const bool has = row >= 0;
    m_stopPosition->setEnabled(has);
    m_stopColour->setEnabled(has);
    m_removeStop->setEnabled(has);
    if (has) {
        // The box rounds to four decimals. Unblocked, just selecting a stop at 1/3 would write
        // 0.3333 back into m_stops through stopPositionEdited().
        const QSignalBlocker blocker(m_stopPosition);
        m_stopPosition->setValue(m_stops.at(row).first);
    }
}

// Takes the stop out and inserts it again, so it may pass its neighbours: with stops at 0, 0.5 and
// 1, moving the first to 0.6 gives 0.5, 0.6 and 1, with the moved stop still selected, now in row
// 1.
void GradientEditDialog::stopPositionEdited(double position)
{
    const int row = currentStop();
    if (row < 0)
        return;
    const QColor colour = m_stops.at(row).second;
    m_stops.removeAt(row);
    // One stop per position: the edited one replaces a stop it lands on.
    for (int i = m_stops.size() - 1; i >= 0; --i) {
        // qFuzzyCompare() is unreliable when one side is 0, so both sides are shifted by 1. Going
        // backwards keeps the indexes still to visit valid after a removal.
        if (qFuzzyCompare(m_stops.at(i).first + 1, position + 1))
            m_stops.removeAt(i);
    }
    insertStop(position, colour);
}

void GradientEditDialog::chooseStopColour()
{
    const int row = currentStop();
    if (row < 0)
        return;
    const QColor colour
        = Prompt::colour(m_stops.at(row).second, this, QString(), QColorDialog::ShowAlphaChannel);
    // An invalid colour leaves the stop unchanged.
    if (!colour.isValid())
        return;
    m_stops[row].second = colour;
    fillStops(row);
    updatePreview();
}

void GradientEditDialog::addStop()
{
    const int row = currentStop();
    double position = 0.5;
    QColor colour = Qt::gray;
    if (row >= 0) {
        colour = m_stops.at(row).second;
        // The new stop lands halfway to the next one, or to 1 after the last: between 0 and 1 that
        // is 0.5, after a last stop at 0.8 it is 0.9.
        const double next = row + 1 < m_stops.size() ? m_stops.at(row + 1).first : 1.0;
        position = (m_stops.at(row).first + next) / 2;
    }
    // A taken position adds nothing; with a last stop at 1 selected the midpoint is 1 again and
    // the method ends here.
    for (const QGradientStop& stop : qAsConst(m_stops)) {
        if (qFuzzyCompare(stop.first + 1, position + 1))
            return;
    }
    insertStop(position, colour);
}

void GradientEditDialog::insertStop(double position, const QColor& colour)
{
    // The search finds the first stop not below the position: 0.6 among 0, 0.5 and 1 gives index
    // 2. Callers have already ruled out a stop at the same position.
    const auto at
        = std::lower_bound(m_stops.begin(), m_stops.end(), position,
                           [](const QGradientStop& stop, double value) { return stop.first < value; });
    const int index = int(at - m_stops.begin());
    m_stops.insert(index, QGradientStop(position, colour));
    fillStops(index);
    updatePreview();
}

void GradientEditDialog::removeStop()
{
    const int row = currentStop();
    if (row < 0)
        return;
    m_stops.removeAt(row);
    // Selects the stop that moved up into the row, or else the new last one: removing row 2 of
    // three selects row 1, and removing the only stop gives -1.
    fillStops(qMin(row, m_stops.size() - 1));
    updatePreview();
}
