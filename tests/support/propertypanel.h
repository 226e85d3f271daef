/*
 * Property rows are found by key, although the table shows only titles: column 0 holds the title
 * item and column 1 the cell widget, and a cell gives its key away when probe() makes it report.
 * rowOf() probes row after row, and cellOf() and edit() build on it, while readRow() combines
 * title, key and cell state into text. PanelFixture supplies the panel for all of this: widgets
 * are added to the form first, then open() builds a panel on them. The panel it returns belongs to
 * the fixture and lasts until the next open().
 */
#pragma once

// The property panel over a real form: a session with its project (and a skin on request),
// a WidgetsController that holds the kiosk widgets, and the panel shown in a host window.
// The helpers read the rows as the user sees them (title, key, kind, shown value) and edit
// them through their real cells.

#include "boolitemeditor.h"
#include "comboboxedititem.h"
#include "connectionstatuswidget.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "customimage.h"
#include "datechoosewidget.h"
#include "datetimeedit.h"
#include "digitalkeyboardbutton.h"
#include "externaldialogitem.h"
#include "fullkeyboardbutton.h"
#include "gifimage.h"
#include "groupbox.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "intvalueitem.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskfixture.h"
#include "languagebutton.h"
#include "lineedit.h"
#include "linkbutton.h"
#include "listwidget.h"
#include "multiselectitem.h"
#include "parameterlineedit.h"
#include "paypacktablewidget.h"
#include "pluginviewcontainer.h"
#include "popupwidget.h"
#include "propertyeditor.h"
#include "providersearchbutton.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "scrollablelist.h"
#include "soundfileplayer.h"
#include "summline.h"
#include "swfwidget.h"
#include "textbrowser.h"
#include "textedititem.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include "backgroundwidget.h"
#include "barcodehandlerwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace PanelSupport {

// A new kiosk widget of the class, named name where its class takes a name.
inline QWidget* makeWidget(const QString& className, SessionManager* session, const QString& name)
{
    // Stays nullptr for a class name that matches no branch, so a misspelt name shows up as a null
    // result. The widgets are created without a parent; the caller has to place or delete them.
    QWidget* w = nullptr;
    if (className == QLatin1String("TextLabel"))
        w = new TextLabel(session, name);
    else if (className == QLatin1String("IniLabel"))
        w = new IniLabel(session, name);
    else if (className == QLatin1String("PushButton"))
        w = new PushButton(session, name);
    else if (className == QLatin1String("LinkButton"))
        w = new LinkButton(session, name);
    else if (className == QLatin1String("ProviderSearchButton"))
        w = new ProviderSearchButton(session, name);
    else if (className == QLatin1String("InformationTabButton"))
        w = new InformationTabButton(session, name);
    else if (className == QLatin1String("LanguageButton"))
        w = new LanguageButton(session, name);
    else if (className == QLatin1String("LineEdit"))
        w = new LineEdit(session, name);
    else if (className == QLatin1String("ParameterLineEdit"))
        w = new ParameterLineEdit(session, name);
    else if (className == QLatin1String("DateTimeEdit"))
        w = new DateTimeEdit(session, name);
    else if (className == QLatin1String("SummLine"))
        w = new SummLine(session, name);
    else if (className == QLatin1String("TextBrowser"))
        w = new TextBrowser(session, name);
    else if (className == QLatin1String("ScrollableList"))
        w = new ScrollableList(session, name);
    else if (className == QLatin1String("ListWidget"))
        w = new ListWidget(session, name);
    else if (className == QLatin1String("PayPackTableWidget"))
        w = new PayPackTableWidget(session, name);
    else if (className == QLatin1String("GifImage"))
        w = new GifImage(session, name);
    else if (className == QLatin1String("SwfWidget"))
        w = new SwfWidget(session, name);
    else if (className == QLatin1String("DigitalKeyboardButton"))
        w = new DigitalKeyboardButton(session, name);
    else if (className == QLatin1String("FullKeyboardButton"))
        w = new FullKeyboardButton(session, name);
    else if (className == QLatin1String("CustomDigitalKeyboard"))
        w = new CustomDigitalKeyboard(session, name);
    else if (className == QLatin1String("CustomFullKeyboard"))
        w = new CustomFullKeyboard(session, name);
    else if (className == QLatin1String("ProvidersTableWidget"))
        w = new ProvidersTableWidget(session, name);
    else if (className == QLatin1String("ToolButton"))
        w = new ToolButton(name);
    else if (className == QLatin1String("CustomImage"))
        w = new CustomImage(name);
    else if (className == QLatin1String("GroupBox"))
        w = new GroupBox(name);
    else if (className == QLatin1String("KeyboardDigital"))
        w = new KeyboardDigital();
    else if (className == QLatin1String("KeyboardFull"))
        w = new KeyboardFull();
    else if (className == QLatin1String("DateChooseWidget"))
        w = new DateChooseWidget(name);
    else if (className == QLatin1String("BackgroundWidget"))
        w = new BackgroundWidget();
    else if (className == QLatin1String("BarcodeHandlerWidget"))
        w = new BarcodeHandlerWidget(session);
    else if (className == QLatin1String("SoundFilePlayer"))
        w = new SoundFilePlayer(session);
    else if (className == QLatin1String("PluginViewContainer"))
        w = new PluginViewContainer(session);
    else if (className == QLatin1String("PopupWidget"))
        w = new PopupWidget(session);
    else if (className == QLatin1String("ConnectionStatusWidget")) {
        // The constructor takes neither the name nor the session, so both are handed over
        // afterwards.
        auto* status = new ConnectionStatusWidget();
        status->setInnerObjectNames(name);
        status->setSessionManager(session);
        w = status;
    }
    // Set for every class, because some constructors above get no name and a test could not find
    // those widgets by object name otherwise.
    if (w)
        w->setObjectName(name);
    return w;
}

// One row as the user sees it.
struct Row
{
    QString title;
    QString key;
    QString kind;  // "text", "int a..b", "bool", "choice", "multi", "dialog", "image"
    QString shown;

    // One string per row lets a test compare a whole panel as a string list. Title "W", key "w",
    // kind "int 1..50" and shown value "4" give "W|w|int 1..50|4"; a row without a known cell
    // gives "W|||".
    QString toString() const { return QStringList{title, key, kind, shown}.join(QLatin1Char('|')); }
};

// The search goes through all descendants of the panel by object name, so it depends on the table
// keeping the name "propertiesView". model() and cell() dereference the result without a check.
inline QTableView* view(PropertyEditor* panel)
{
    return panel->findChild<QTableView*>(QStringLiteral("propertiesView"));
}

// The cast yields nullptr if the table has a model of another type, for example a proxy; the row
// helpers need the standard model for its item() access.
inline QStandardItemModel* model(PropertyEditor* panel)
{
    return qobject_cast<QStandardItemModel*>(view(panel)->model());
}

// A row of -1 makes an invalid index, for which the view returns nullptr. edit() relies on this
// when rowOf() finds nothing.
inline QWidget* cell(PropertyEditor* panel, int row)
{
    return view(panel)->indexWidget(model(panel)->index(row, 1));
}

// The key and values a cell reports when it is left as it is (which the panel ignores).
inline QPair<QString, QList<WidgetPropertyValue>> probe(QWidget* c)
{
    // Stays empty for a null widget or a cell of an unknown type, since every cast below then
    // fails.
    QPair<QString, QList<WidgetPropertyValue>> result;
    // Writes into the local result by reference, so each branch must disconnect it before
    // returning; a later edit of the cell would otherwise write to a variable that is gone. It
    // also means the cell has to answer during the emit, not later through the event loop.
    const auto take = [&result](int, bool, WidgetProperty prop, QList<WidgetPropertyValue> values) {
        result.first = prop.key();
        result.second = values;
    };
    if (auto* text = qobject_cast<TextEditItem*>(c)) {
        QMetaObject::Connection connection = QObject::connect(text, &TextEditItem::editFinish, take);
        // Sending the inner editor's own signal makes the cell finish an edit with its text
        // unchanged. Other receivers of the cell's signal are called as well, not just the lambda.
        emit text->findChild<QLineEdit*>()->editingFinished();
        QObject::disconnect(connection);
    } else if (auto* number = qobject_cast<IntValueItem*>(c)) {
        QMetaObject::Connection connection = QObject::connect(number, &IntValueItem::editFinish, take);
        emit number->findChild<QSpinBox*>()->editingFinished();
        QObject::disconnect(connection);
    } else if (auto* check = qobject_cast<BoolItemEditor*>(c)) {
        QMetaObject::Connection connection = QObject::connect(check, &BoolItemEditor::editFinish, take);
        auto* box = check->findChild<QCheckBox*>();
        // Emits the signal with the present state instead of calling click(), which would toggle
        // the box and turn the probe into a real change.
        emit box->clicked(box->isChecked());
        QObject::disconnect(connection);
    } else if (auto* combo = qobject_cast<ComboboxEditItem*>(c)) {
        QMetaObject::Connection connection = QObject::connect(combo, &ComboboxEditItem::editFinish, take);
        auto* box = combo->findChild<QComboBox*>();
        // Sent by hand because setting the combo box to the index it already has emits nothing.
        emit box->currentIndexChanged(box->currentIndex());
        QObject::disconnect(connection);
    } else if (auto* multi = qobject_cast<MultiselectItem*>(c)) {
        QMetaObject::Connection connection = QObject::connect(multi, &MultiselectItem::editFinish, take);
        // Cancelling makes the cell report its entries unmodified; edit() uses that list as the
        // starting point for a new selection.
        multi->editorCancel();
        QObject::disconnect(connection);
    } else if (auto* dialog = qobject_cast<ExternalDialogItem*>(c)) {
        // This cell is asked for its key directly, with no signal involved, so the list of values
        // stays empty.
        result.first = dialog->key();
    }
    return result;
}

inline Row readRow(PropertyEditor* panel, int r)
{
    Row row;
    // Every row needs an item in column 0, whatever its cell is.
    row.title = model(panel)->item(r, 0)->text();
    QWidget* c = cell(panel, r);
    row.key = probe(c).first;
    if (qobject_cast<TextEditItem*>(c)) {
        row.kind = QStringLiteral("text");
        row.shown = c->findChild<QLineEdit*>()->text();
    } else if (qobject_cast<IntValueItem*>(c)) {
        auto* box = c->findChild<QSpinBox*>();
        row.kind = QStringLiteral("int %1..%2").arg(box->minimum()).arg(box->maximum());
        row.shown = QString::number(box->value());
    } else if (qobject_cast<BoolItemEditor*>(c)) {
        row.kind = QStringLiteral("bool");
        row.shown
            = c->findChild<QCheckBox*>()->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (qobject_cast<ComboboxEditItem*>(c)) {
        row.kind = QStringLiteral("choice");
        row.shown = c->findChild<QComboBox*>()->currentText();
    } else if (qobject_cast<MultiselectItem*>(c)) {
        row.kind = QStringLiteral("multi");
        row.shown = c->findChild<QLineEdit*>()->text();
    } else if (auto* dialog = qobject_cast<ExternalDialogItem*>(c)) {
        // Image and dialog rows share one cell class and differ here only by the hidden line edit.
        // An image row reports an empty shown value.
        const bool image = c->findChild<QLineEdit*>()->isHidden();
        row.kind = image ? QStringLiteral("image") : QStringLiteral("dialog");
        row.shown = image ? QString() : dialog->text();
    }
    return row;
}

// Reading is not passive: each row is probed for its key, so its cell emits its finish signal once
// per call.
inline QStringList rows(PropertyEditor* panel)
{
    QStringList all;
    for (int r = 0; r < model(panel)->rowCount(); ++r)
        all << readRow(panel, r).toString();
    return all;
}

// Reads only the title items, so unlike rows() it triggers no signals in the cells.
inline QStringList titles(PropertyEditor* panel)
{
    QStringList all;
    for (int r = 0; r < model(panel)->rowCount(); ++r)
        all << model(panel)->item(r, 0)->text();
    return all;
}

// Returns the first match when several rows share a key. An empty key matches the first row whose
// cell reports none, such as one without a cell widget.
inline int rowOf(PropertyEditor* panel, const QString& key)
{
    for (int r = 0; r < model(panel)->rowCount(); ++r) {
        if (probe(cell(panel, r)).first == key)
            return r;
    }
    return -1;
}

// nullptr means either that no row has the key or that its cell is of another type than T.
template <class T>
T* cellOf(PropertyEditor* panel, const QString& key)
{
    const int r = rowOf(panel, key);
    return r < 0 ? nullptr : qobject_cast<T*>(cell(panel, r));
}

// The flags of the alignment entries, in row order.
inline const QList<QPair<QString, int>>& alignmentEntries()
{
    // The values are those of Qt's alignment flags, so entries can overlap: AlignCenter is 0x84,
    // which is AlignHCenter 0x4 plus AlignVCenter 0x80. A left and top alignment is 0x1 + 0x20 =
    // 0x21. Tests compare by position, so the order matters.
    static const QList<QPair<QString, int>> entries{
        {QStringLiteral("Qt::AlignCenter"), 0x84}, {QStringLiteral("Qt::AlignLeft"), 0x1},
        {QStringLiteral("Qt::AlignRight"), 0x2},   {QStringLiteral("Qt::AlignHCenter"), 0x4},
        {QStringLiteral("Qt::AlignJustify"), 0x8}, {QStringLiteral("Qt::AlignTop"), 0x20},
        {QStringLiteral("Qt::AlignBottom"), 0x40}, {QStringLiteral("Qt::AlignVCenter"), 0x80},
    };
    return entries;
}

// Edits the row of the key through its cell as the user would: a text typed and left, a
// number entered, the check box clicked when it differs, the choice whose data equals the
// value (none for an invalid value), or for the alignment row the entries whose bits the
// value (a list of identifiers) names. False when no row has the key.
inline bool edit(PropertyEditor* panel, const QString& key, const QVariant& value)
{
    // The cell is looked up before anything is changed, and the lookup itself probes the rows up
    // to the match.
    QWidget* c = cell(panel, rowOf(panel, key));
    if (!c)
        return false;
    // Finding a line edit is not enough to recognise a text cell, because a spin box contains one
    // and so does the multiple choice cell; the cast decides.
    if (auto* text = c->findChild<QLineEdit*>(); text && qobject_cast<TextEditItem*>(c)) {
        text->setText(value.toString());
        // setText() does not emit this signal, so leaving the field is imitated by hand.
        emit text->editingFinished();
    } else if (qobject_cast<IntValueItem*>(c)) {
        auto* box = c->findChild<QSpinBox*>();
        // The spin box clamps to its range: with 1..50, a value of 70 is entered as 50. A value
        // that is no number becomes 0 before clamping.
        box->setValue(value.toInt());
        emit box->editingFinished();
    } else if (qobject_cast<BoolItemEditor*>(c)) {
        auto* box = c->findChild<QCheckBox*>();
        // When the states already agree nothing is clicked and no signal is sent, yet the function
        // still returns true.
        if (box->isChecked() != value.toBool())
            box->click();
    } else if (qobject_cast<ComboboxEditItem*>(c)) {
        auto* box = c->findChild<QComboBox*>();
        // findData() gives -1 for data that no entry has, which clears the choice just as an
        // invalid value does. Choosing the current entry again emits no change.
        box->setCurrentIndex(value.isValid() ? box->findData(value) : -1);
    } else if (auto* multi = qobject_cast<MultiselectItem*>(c)) {
        QList<WidgetPropertyValue> entries = probe(c).second;
        const QStringList on = value.toStringList();
        // Every entry is rewritten, so those not listed are switched off: {"Qt::AlignLeft",
        // "Qt::AlignTop"} leaves these two true and the rest false. Identifiers without an entry
        // have no effect.
        for (WidgetPropertyValue& entry : entries)
            entry.setValue(on.contains(entry.key()));
        multi->editorOk(WidgetProperty(key), entries);
    } else {
        // Dialog and image rows end here too: their key is found, but they cannot be edited
        // through this function.
        return false;
    }
    // Says that the row was driven, not that the panel accepted or changed the value.
    return true;
}

// A session with a project, a form on a real controller and a shown host for the panel.
class PanelFixture
{
public:
    // The controller takes the address of the fixture's session, so kiosk has to be declared
    // before it.
    PanelFixture()
        : controller(&kiosk.session, 50, 50, true, 1000, 1000)
    {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        host.resize(320, 600);
        host.show();
    }

    // A new widget of the class placed on the form at (x, y) with the size 4 x 3.
    QWidget* add(const QString& className, const QString& name, int x = 1, int y = 1)
    {
        QWidget* w = makeWidget(className, &kiosk.session, name);
        // The controller gets the far edges, not a size: the default position (1, 1) becomes the
        // area from 1, 1 to 5, 4. A refused placement returns nullptr, as an unknown class does.
        if (w && !controller.addWidget(x, y, x + 4, y + 3, 0, w, false))
            return nullptr;
        return w;
    }

    // Opens a panel for the widgets: with one widget its placement, otherwise -1 in all
    // four cells, as the screen editor passes them. The previous panel goes first.
    PropertyEditor* open(const QList<QWidget*>& widgets, qint64 providerId = -1)
    {
        // Destroys the old panel before the placement is read. With the later reset alone, the new
        // panel would be constructed while the old one still worked on the same controller and
        // session.
        panel.reset();
        WidgetPlacement placement(&kiosk.session);
        if (widgets.size() == 1)
            placement = controller.widgetPlacement(widgets.first());
        else
            placement.setPosition(-1, -1, -1, -1, 0, false);
        // An empty widget list also arrives here with the -1 placement.
        panel.reset(new PropertyEditor(&kiosk.session, widgets, placement, providerId, &controller));
        // The layout makes host the parent of the panel, while the unique pointer remains the one
        // that deletes it.
        host.layout()->addWidget(panel.get());
        panel->show();
        return panel.get();
    }

    // Members are destroyed in reverse order, and this order is needed: the panel goes before
    // host, which would otherwise delete it as a child and leave the unique pointer to delete it
    // again. The controller and the session outlive the panel that uses them.
    KioskFixture kiosk;
    WidgetsController controller;
    QWidget host;
    std::unique_ptr<PropertyEditor> panel;
};

}  // namespace PanelSupport
