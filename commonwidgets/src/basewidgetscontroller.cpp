/*
 * Loads a kiosk form from JSON into widget placements on a grid, keeps track of the placed widgets
 * and writes them back. loadFromFile parses the file and hands the map to loadFromMap, which drops
 * the old widgets and fills m_loadedPlacements. addLoadedPlacements offers a list of placements to
 * addWidget, and appendPlacement records a widget in m_placements and m_hosted. Saving reads
 * m_placements, so placements that were only loaded are not written.
 */
#include "basewidgetscontroller.h"

#include "barcodehandlerwidget.h"
#include "basetextscalewidget.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "exactjson.h"

#include "filesafety.h"
#include "formfilekeys.h"
#include "formvalues.h"
#include "kioskwidgetutils.h"
#include "namenumbers.h"
#include "sessionmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QWidget>

PELMARK_BEGIN_NAMESPACE

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BaseWidgetsController", text);
}

QString absolutePath(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

// The form files being loaded right now, outermost first: a form whose widgets load forms
// of their own nests its loads, and a form that names itself would never end.
QStringList& formsBeingLoaded()
{
    // One list for the whole process, because an embedded form may be loaded by another controller
    // object, which has to see the forms open above it.
    static QStringList forms;
    return forms;
}

// Clamps to 1 to MaxGridSize, so 0 or a negative number becomes 1. The key serves only the
// warning.
int gridSizeFrom(const QVariant& value, const char* key)
{
    const int size = FormValues::toInt(value);
    const int kept = qBound(1, size, BaseWidgetsController::MaxGridSize);
    if (kept != size)
        qWarning() << "The form's" << key << "value" << value << "is kept within 1 to"
                   << BaseWidgetsController::MaxGridSize << "as" << kept;
    return kept;
}

}  // namespace

BaseWidgetsController::BaseWidgetsController(SessionManager* session)
    : m_session(session)
{ }

BaseWidgetsController::~BaseWidgetsController() = default;

BackgroundWidget* BaseWidgetsController::backgroundWidget() const
{
    return m_backgroundWidget.data();
}

QString BaseWidgetsController::formClassName(const QObject* object)
{
    return object ? kioskClassName(object) : QString();
}

// A header key that the form lacks leaves its member as it was, so a controller reused for a
// second form keeps the first one's value. The widgets are replaced, not merged, and end up in
// m_loadedPlacements; nothing is placed here.
void BaseWidgetsController::loadFromMap(const QVariantMap& form)
{
    if (form.contains(FormFileKeys::kGridRows))
        m_gridRows = gridSizeFrom(form.value(FormFileKeys::kGridRows), "gridRows");
    if (form.contains(FormFileKeys::kGridCols))
        m_gridCols = gridSizeFrom(form.value(FormFileKeys::kGridCols), "gridCols");
    if (form.contains(FormFileKeys::kProperties))
        m_properties = FormValues::toMap(form.value(FormFileKeys::kProperties));
    if (form.contains(FormFileKeys::kViewId))
        m_viewId = FormValues::toString(form.value(FormFileKeys::kViewId));
    if (form.contains(FormFileKeys::kSubclassId))
        m_subclassId = FormValues::toString(form.value(FormFileKeys::kSubclassId));

    // The placements go before their widgets, so neither list refers to a widget about to be
    // deleted. This also happens for a form without a widgets key, which gets no new background
    // either; an empty list goes on to the background step.
    m_loadedPlacements.clear();
    m_placements.clear();
    deletePreviousWidgets();

    if (!form.contains(FormFileKeys::kWidgets))
        return;
    QVariantList records = FormValues::toList(form.value(FormFileKeys::kWidgets));
    if (records.size() > MaxFormWidgets) {
        qWarning() << "The form" << m_viewId << "lists" << records.size() << "widgets; only the first"
                   << MaxFormWidgets << "are loaded";
        records = records.mid(0, MaxFormWidgets);
    }

    if (!m_noBackground) {
        if (m_backgroundWidget)
            m_backgroundWidget->deleteLater();
        m_backgroundWidget = new BackgroundWidget(nullptr);
        // The three-argument arg() fills all places in one pass, so a view id that itself contains
        // %3 is not expanded. View "main" with subclass "2" gives backgroundWidget_main_2.
        m_backgroundWidget->setObjectName(
            QStringLiteral("%1_%2_%3").arg(QStringLiteral("backgroundWidget"), m_viewId, m_subclassId));
        // Spans the grid read above, 0, 0 to 20, 10 for 20 columns and 10 rows; the z of -2000
        // puts it beneath widgets with a higher z.
        WidgetPlacement background(m_session, m_backgroundWidget, 0, 0, m_gridCols, m_gridRows, -2000, true);
        m_loadedPlacements.append(background);
    }

    m_loadedPlacements.reserve(m_loadedPlacements.size() + records.size());
    for (const QVariant& record : qAsConst(records)) {
        WidgetPlacement placement(m_session);
        placement.loadFromMap(m_session, FormValues::toMap(record), true);
        m_loadedPlacements.append(placement);
    }
}

// A widget already destroyed elsewhere reads as null in m_hosted and is skipped, and the set keeps
// one hosted twice from being handled twice.
void BaseWidgetsController::deletePreviousWidgets()
{
    QList<QWidget*> previous;
    QSet<QWidget*> seen;
    previous.reserve(m_hosted.size());
    for (const QPointer<QWidget>& widget : qAsConst(m_hosted)) {
        if (widget && !seen.contains(widget.data())) {
            seen.insert(widget.data());
            previous.append(widget.data());
        }
    }
    m_hosted.clear();
    if (previous.isEmpty())
        return;
    releaseWidgets(previous);
    for (QWidget* widget : qAsConst(previous)) {
        // deleteLater waits for the event loop, so a widget whose own signal led to this load is
        // not destroyed while its code still runs. Hiding it takes it off the screen at once.
        widget->hide();
        widget->deleteLater();
    }
}

void BaseWidgetsController::releaseWidgets(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets)
        m_proxies.remove(widget);
}

// Takes the list by value, so changes to the controller's own lists during addWidget do not
// disturb the loop. A widget that addWidget turns down is deleted later from here, so callers must
// not go on using it.
void BaseWidgetsController::addLoadedPlacements(QList<WidgetPlacement> placements)
{
    for (const WidgetPlacement& placement : qAsConst(placements)) {
        if (addWidget(placement.x, placement.y, placement.x1, placement.y1, placement.z, placement.widget,
                      placement.required))
            continue;
        if (placement.widget) {
            placement.widget->hide();
            placement.widget->deleteLater();
        }
    }
}

QVariantMap BaseWidgetsController::saveToMap()
{
    QVariantList records;
    records.reserve(m_placements.size());
    for (WidgetPlacement& placement : m_placements) {
        // The background is left out because loadFromMap makes a new one; saved as a record, it
        // would come back twice.
        if (!placement.widget || qobject_cast<BackgroundWidget*>(placement.widget))
            continue;
        // The proxy's z wins over the stored one, since the stacking may have changed in the scene
        // after placement. It is written back to m_placements too, hence the loop by reference.
        const auto proxy = m_proxies.constFind(placement.widget);
        if (proxy != m_proxies.constEnd() && proxy.value())
            placement.z = proxy.value()->zValue();
        records.append(placement.saveToMap());
    }
    QVariantMap form;
    form.insert(FormFileKeys::kWidgets, records);
    form.insert(FormFileKeys::kViewId, m_viewId);
    form.insert(FormFileKeys::kSubclassId, m_subclassId);
    form.insert(FormFileKeys::kGridRows, m_gridRows);
    form.insert(FormFileKeys::kGridCols, m_gridCols);
    form.insert(FormFileKeys::kProperties, m_properties);
    return form;
}

bool BaseWidgetsController::saveToFile(const QString& fileName)
{
    m_errorString.clear();
    if (fileName.isEmpty()) {
        m_errorString = tr("The form has no file name.");
        qWarning() << "A form without a file name is not saved";
        return false;
    }
    // Ids beyond 2^53 (a plug-in view's provider, numbers of the properties) keep every digit.
    const QByteArray bytes = ExactJson::toJson(saveToMap(), QJsonDocument::Indented);
    FileSafety::JsonDocumentFile file(absolutePath(fileName));
    if (!file.save(bytes)) {
        m_errorString = file.errorString();
        if (file.mustKeep())
            qWarning() << "The form file" << file.path()
                       << "did not parse when it was loaded; it is not overwritten";
        else
            qWarning() << "Can't write the form file" << file.path() << ":" << file.errorDetail();
        return false;
    }
    return true;
}

// loadFromFile sets this name before it checks the file, so after a failed load save() still goes
// to the name that was asked for.
bool BaseWidgetsController::save()
{
    return saveToFile(m_fileName);
}

// Reads a form without touching any member or making widgets. An empty or broken file also returns
// true, with an empty map; false means missing or unreadable. The form pointer must not be null.
bool BaseWidgetsController::readFormFile(const QString& fileName, QVariantMap* form)
{
    form->clear();
    QJsonObject object;
    QString detail;
    const FileSafety::JsonDocumentFile::Result result = FileSafety::JsonDocumentFile::read(
        absolutePath(fileName), &object, FileSafety::JsonDocumentFile::CutAtNul, nullptr, &detail);
    switch (result) {
    case FileSafety::JsonDocumentFile::Result::Ok:
        *form = object.toVariantMap();
        return true;
    case FileSafety::JsonDocumentFile::Result::Empty:
        return true;
    case FileSafety::JsonDocumentFile::Result::Broken:
        qWarning() << "The form file" << fileName << "is not a JSON object (" << detail
                   << "); it reads as an empty form";
        return true;
    case FileSafety::JsonDocumentFile::Result::Missing:
    case FileSafety::JsonDocumentFile::Result::Unreadable:
        break;
    }
    qWarning() << "Can't read the form file" << fileName << ":" << detail;
    return false;
}

// Returns true whenever loadFromMap ran, also for an empty or broken file, and then m_errorString
// is set as well: a caller that needs to know of those must look at both. A load that returns
// false leaves the current widgets and grid as they were.
bool BaseWidgetsController::loadFromFile(const QString& fileName)
{
    m_fileName = fileName;
    m_errorString.clear();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        m_errorString = tr("The form file %1 does not exist.").arg(QDir::toNativeSeparators(fileName));
        qInfo() << "No form file" << fileName;
        return false;
    }
    const QString path = absolutePath(fileName);
    // The canonical path resolves links and ".." parts, so one file reached by two spellings
    // counts as the same form. It is empty when it can't be resolved, and then the absolute path
    // serves.
    const QString key
        = QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath();
    QStringList& loading = formsBeingLoaded();
    if (loading.contains(key)) {
        m_errorString = tr("The form file %1 embeds itself.").arg(QDir::toNativeSeparators(path));
        qWarning() << "The form file" << path
                   << "is already being loaded: a form that embeds itself is not loaded again;"
                   << "forms being loaded:" << loading;
        return false;
    }
    // Stops long chains of different files, which the check above does not catch. With a limit of
    // 3, three forms may be open within each other and a fourth is refused.
    if (loading.size() >= MaxFormNesting) {
        m_errorString = tr("The form file %1 is nested too deeply.").arg(QDir::toNativeSeparators(path));
        qWarning() << "The form file" << path << "is not loaded: forms nest deeper than" << MaxFormNesting
                   << "levels:" << loading;
        return false;
    }

    FileSafety::JsonDocumentFile file(path);
    QJsonObject object;
    const FileSafety::JsonDocumentFile::Result result
        = file.load(&object, FileSafety::JsonDocumentFile::CutAtNul);
    if (result == FileSafety::JsonDocumentFile::Result::Unreadable
        || result == FileSafety::JsonDocumentFile::Result::Missing) {
        m_errorString = file.errorString().isEmpty()
            ? tr("The form file %1 does not exist.").arg(QDir::toNativeSeparators(path))
            : file.errorString();
        qWarning() << "Can't read the form file" << path << ":" << file.errorDetail();
        return false;
    }
    if (result == FileSafety::JsonDocumentFile::Result::Broken) {
        // Loaded as an empty form; the file is kept from being overwritten.
        m_errorString = file.errorString();
        qWarning() << "The form file" << path << "is not a JSON object (" << file.errorDetail()
                   << "); it loads as an empty form and is kept as it is";
    } else if (result == FileSafety::JsonDocumentFile::Result::Empty) {
        // Loaded as an empty form too, but said: a kiosk could not show it, and the build
        // refuses it.
        m_errorString = tr("The form file %1 is empty.").arg(QDir::toNativeSeparators(path));
        qWarning() << "The form file" << path << "is empty; it loads as an empty form";
    }

    // The key is listed just while loadFromMap builds the widgets, which is when embedded forms
    // load. A return added between append and removeLast would leave it behind, and the form would
    // then be refused as embedding itself.
    loading.append(key);
    loadFromMap(object.toVariantMap());
    loading.removeLast();
    return true;
}

// Only the start cell is held against the grid. With 10 columns, x 9 to x1 12 passes, x 10 is
// refused, and x 4 to x1 4 is refused for having no width.
bool BaseWidgetsController::refusesPlacement(int x, int y, int x1, int y1, const QWidget* widget) const
{
    return !widget || x >= m_gridCols || y >= m_gridRows || x >= x1 || y >= y1;
}

// Records the widget without checking it; refusesPlacement is the separate test for that.
void BaseWidgetsController::appendPlacement(int x, int y, int x1, int y1, double z, QWidget* widget,
                                            bool required)
{
    // A widget of a loaded form fits its text now that it has its place, and that fit gives it
    // the skin's style: styled by its placement first, it would take a sheet only to lose it.
    auto* fitsHere = dynamic_cast<BaseTextScaleWidget*>(widget);
    if (fitsHere && !fitsHere->isFitDeferred())
        fitsHere = nullptr;
    WidgetPlacement placement(m_session);
    placement.widget = widget;
    placement.setPosition(x, y, x1, y1, z, required);
    if (!fitsHere)
        placement.applyStyle();
    m_placements.append(placement);
    m_hosted.append(widget);
    // The geometry has to be set before the fit resumes, because scaleText measures the text
    // against the widget's rectangle.
    updateWidgetGeometry(m_placements.size() - 1);
    if (fitsHere) {
        fitsHere->resumeFit();
        fitsHere->scaleText(m_session);
    }
}

// Position and size are each converted from the fractional cell size: with columns 100 wide, x 2
// to x1 5 starts at 200 and is 300 wide. The background ignores its stored cells and follows the
// current grid. An index out of range gives a null rectangle.
QRect BaseWidgetsController::placementGeometry(int index) const
{
    if (index < 0 || index >= m_placements.size())
        return QRect();
    const WidgetPlacement& placement = m_placements.at(index);
    const double width = columnWidth();
    const double height = rowHeight();
    double x = placement.x;
    double y = placement.y;
    double x1 = placement.x1;
    double y1 = placement.y1;
    if (qobject_cast<BackgroundWidget*>(placement.widget)) {
        x = 0;
        y = 0;
        x1 = m_gridCols;
        y1 = m_gridRows;
    }
    return QRect(FormValues::toPixels(x * width), FormValues::toPixels(y * height),
                 FormValues::toPixels(width * (x1 - x)), FormValues::toPixels(height * (y1 - y)));
}

void BaseWidgetsController::updateWidgetGeometry(int index)
{
    if (index < 0 || index >= m_placements.size())
        return;
    QWidget* widget = m_placements.at(index).widget;
    if (!widget)
        return;
    widget->setGeometry(placementGeometry(index));
    // Must come after the normal geometry, which it overrides. The placement keeps its cells.
    if (qobject_cast<BarcodeHandlerWidget*>(widget) && shrinksBarcodeHandler())
        widget->setGeometry(1, 1, 1, 1);
}

void BaseWidgetsController::updateWidgetsGeometry()
{
    for (int i = 0; i < m_placements.size(); ++i)
        updateWidgetGeometry(i);
}

// Looks the entry up by the widget argument and replaces it in its slot, so the order stays.
// Nothing happens when the widget is not placed.
void BaseWidgetsController::replaceWidgetPlacement(const WidgetPlacement& placement, QWidget* widget)
{
    for (int i = 0; i < m_placements.size(); ++i) {
        if (m_placements.at(i).widget == widget) {
            m_placements[i] = placement;
            updateWidgetGeometry(i);
            return;
        }
    }
}

QWidget* BaseWidgetsController::getWidgetByName(const QString& name) const
{
    for (const WidgetPlacement& placement : m_placements) {
        if (placement.widget && placement.widget->objectName() == name)
            return placement.widget;
    }
    return nullptr;
}

// The first match in placement order wins: the prefix "key1" also finds "key10" if that was placed
// earlier.
QWidget* BaseWidgetsController::getWidgetByNamePrefix(const QString& prefix) const
{
    for (const WidgetPlacement& placement : m_placements) {
        if (placement.widget && placement.widget->objectName().startsWith(prefix))
            return placement.widget;
    }
    return nullptr;
}

QMap<int, QWidget*> BaseWidgetsController::widgetsByNamePrefix(const QString& prefix) const
{
    QMap<int, QWidget*> widgets;
    for (const WidgetPlacement& placement : m_placements) {
        if (!placement.widget || !placement.widget->objectName().startsWith(prefix))
            continue;
        const int number = trailingNumber(placement.widget->objectName());
        // When two names give the same number, the widget placed first stays.
        if (!widgets.contains(number))
            widgets.insert(number, placement.widget);
    }
    return widgets;
}

QList<WidgetPlacement> BaseWidgetsController::widgetPlacements() const
{
    QList<WidgetPlacement> list;
    for (const WidgetPlacement& placement : m_placements) {
        if (placement.widget)
            list.append(placement);
    }
    return list;
}

QList<CustomDigitalKeyboard*> BaseWidgetsController::customDigitalKeyboards() const
{
    return widgetsNamedLike<CustomDigitalKeyboard>(QStringLiteral("CustomDigitalKeyboard"));
}

QList<CustomFullKeyboard*> BaseWidgetsController::customFullKeyboards() const
{
    return widgetsNamedLike<CustomFullKeyboard>(QStringLiteral("CustomFullKeyboard"));
}

// Compares the name from formClassName exactly instead of casting, so an object of a subclass that
// reports another name is left out.
QList<WidgetPlacement> BaseWidgetsController::widgetPlacementsByClass(const QString& className) const
{
    QList<WidgetPlacement> list;
    for (const WidgetPlacement& placement : m_placements) {
        if (placement.widget && formClassName(placement.widget) == className)
            list.append(placement);
    }
    return list;
}

PELMARK_END_NAMESPACE
