#pragma once

// The property panel of the screen editor: a table of the selected widgets' properties,
// one row per property with a small editor cell in its value column, and a tab that binds
// the skin's animations of the first selected widget. Every accepted cell edit goes
// straight into the live widgets through their setters; grid edits go back to the screen
// editor as editFormInfo(). One panel lives for one selection; the rows show the values of
// the first selected widget when the panel was made.
//
// The rows that belong to a widget class are built by the prepareFor... members, the edits
// of a class applied by its processFor... slot (propertyeditortext.cpp for text widgets and
// buttons, propertyeditorlists.cpp for tables, lists, media widgets and containers,
// propertyeditorkeys.cpp for keyboard keys); values picked in a dialog are served by
// showExternalDialog() and resetFromExternalDialog() (propertyeditordialogs.cpp).

#include "propertyeditorinterface.h"
#include "widgetpadding.h"
#include "widgetplacement.h"
#include "widgetproperty.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QVector>

#include <functional>

class ExternalDialogItem;
class ServerFilesContainer;
class SessionManager;
class WidgetsController;

namespace Ui {
class PropertyEditor;
}

class PropertyEditor : public PropertyEditorInterface
{
    Q_OBJECT
public:
    PropertyEditor(SessionManager* session, const QList<QWidget*>& widgets, const WidgetPlacement& placement,
                   qint64 providerId, WidgetsController* controller, QWidget* parent = nullptr);
    ~PropertyEditor() override;

    // The type code of a kiosk widget class (the class name its meta-object reports, without
    // namespace): 1 to 33 for the classes the panel knows, 0 for every other class.
    static quint8 typeCode(const QString& className);
    // The code of the first selected widget's class; 0 until the table is built.
    quint8 widgetTypeCode() const { return widgetType; }
    // Whether all selected widgets have the class of the first.
    bool isSameClass() const { return sameClass; }
    // The grid rectangle as the grid rows show it.
    WidgetPlacement currentPlacement() const { return placement; }
    void showPlacement(QWidget* widget, const WidgetPlacement& changed) override;

    // The text with every backslash followed by n turned into a line break.
    static QString restoreLineBreaks(const QString& text);

    // Where the panel finds the mirror of the dealer's server files (the program installs
    // the root's). Without a source, or while it gives none, the sound row is left out.
    static void setServerFilesSource(std::function<ServerFilesContainer*()> source);
    // The mirror that the installed source gives; none without a source.
    static ServerFilesContainer* serverFiles();

public slots:
    void resizeRow(int row, int height);
    void processEdit(int row, bool accept, WidgetProperty prop, QList<WidgetPropertyValue> values);
    bool processForFormInfo(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void showExternalDialog(QString propetyName);
    void resetFromExternalDialog(QString propetyName);
    void on_tabWidget_currentChanged(int index);

private slots:
    // Text widgets and buttons.
    void processForLabel(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForIniLabel(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForLineEdit(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForParameterLineEdit(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForSummLine(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForLinkButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForProviderSearchButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForLanguageButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processInformationTabButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    // Tables, lists, media widgets and containers.
    void processForProviderTableWidget(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForToolButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForSCrollableList(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForTextBrowser(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForListWidget(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForPayPackTable(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForSwfWidget(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForPluginViewContainer(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForPopupWidget(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForConnStatusWidget(WidgetProperty prop, QList<WidgetPropertyValue> values);
    // Keyboard keys.
    void processForCustomDigitalKeyboardButton(WidgetProperty prop, QList<WidgetPropertyValue> values);
    void processForCustomFullKeyboardButton(WidgetProperty prop, QList<WidgetPropertyValue> values);

private:
    // One entry of the class table: the class name its meta-object reports, its type
    // code, the builder of its rows and the slot that applies their edits (null where
    // the class has none).
    struct ClassEntry
    {
        const char* className;
        quint8 code;
        void (PropertyEditor::*prepareRows)();
        void (PropertyEditor::*apply)(WidgetProperty, QList<WidgetPropertyValue>);
    };
    static const QVector<ClassEntry>& classTable();
    // The entry of a class; null for a class the panel does not know.
    static const ClassEntry* classEntry(const QString& className);

    // The frame.
    void updateProperties(QWidget* widget);
    void prepareProperties();
    void prepareForFormInfo();
    void prepareStyleRow();
    void loadAnimationProperties();
    void applyForClass(const WidgetProperty& prop, const QList<WidgetPropertyValue>& values);

    // Row helpers: each appends one row to the end of the table.
    void addTextRow(const QString& title, const QString& key, const QString& value, bool translated);
    void addIntRow(const QString& title, const QString& key, int value, int minimum, int maximum);
    void addBoolRow(const QString& title, const QString& key, bool value);
    void addComboRow(const QString& title, const QString& key, const QList<WidgetPropertyValue>& choices,
                     const WidgetPropertyValue& current);
    // A dialog row: its cell, wired to the two dialog slots, showing the text; the dialog
    // button is off unless dialogAvailable.
    ExternalDialogItem* addExternalRow(const QString& title, const QString& key, const QString& text,
                                       bool dialogAvailable = true);
    // Appends the title item and the empty value item; returns the new row.
    int appendRow(const QString& title);
    void placeCell(int row, QWidget* cell);
    // The alignment row of the text labels and line edits.
    void addAlignmentRow(Qt::Alignment current);

    // Text widgets and buttons.
    void prepareForLabel();
    void prepareForIniLabel();
    void prepareForLineEdit();
    void prepareForParameterLineEdit();
    void prepareForSummLine();
    void prepareForButton();
    void prepareForLinkButton();
    void prepareForProviderSearchButton();
    void prepareForLanguageButton();
    void prepareForInformationTabButton();
    // Tables, lists, media widgets and containers.
    void prepareForProviderTableWidget();
    void prepareForToolButton();
    // The rows of the paged lists and the text browser: rows per page (withRows) and the
    // size of the paging buttons.
    void addPagingRows(int rowOnPage, int buttonsPercentSize, bool withRows);
    void prepareForScrollableList();
    void prepareForTextBrowser();
    void prepareForListWidget();
    void prepareForPayPackTable();
    void addGifFileRow();
    void prepareForSwfWidget();
    void addSoundFileRow();
    void prepareForPluginViewContainer();
    void prepareForPopupWidget();
    void prepareForConnStatusWidget();
    // Keyboard keys.
    void prepareForCustomDigitalKeyboardButton();
    void prepareForCustomFullKeyboardButton();
    void addKeyCodeRow(int keyCode);

    // The value dialogs.
    ExternalDialogItem* dialogCell(const QString& key) const;
    bool confirmReset(const QString& question);
    // The dialogs and resets of the classes with several dialog rows, by row key.
    void showPopupDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void showStatusImageDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void showIniTextDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void showSwfDialog(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void resetSwfValue(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void resetSoundFile(const QString& key, ExternalDialogItem* cell, QWidget* widget);
    void applyCustomStyle(ExternalDialogItem* cell, const QString& styleKey);
    void clearCustomStyle(ExternalDialogItem* cell);
    void saveTheme();
    void chooseFormProfile(ExternalDialogItem* cell, qint64 profileId);
    void chooseSoundFile(ExternalDialogItem* cell, const QString& uid);
    void applyPadding(ExternalDialogItem* cell, const QString& key, const WidgetPadding& padding);
    // The image that a status image row shows: the skin's image of that name when the
    // name is a plain file name inside the images folder, else the built-in image.
    QString statusImagePath(const QString& builtIn, const QString& fileName) const;

    // The selected widgets that still exist, in selection order.
    QList<QWidget*> liveWidgets() const;

    Ui::PropertyEditor* ui;
    SessionManager* session;
    QPointer<QWidget> currentWidget;
    QList<QPointer<QWidget>> selectedWidgets;
    quint8 widgetType = 0;
    const ClassEntry* classRows = nullptr;
    QPointer<QStandardItemModel> model;
    WidgetPlacement placement;
    qint64 providerId;
    WidgetsController* controller;
    bool sameClass = false;
    // The row of X; Y, Width and Height follow it in this order.
    int gridRow = -1;
    // Per row, the values its cell last showed or reported in an applied edit; a report
    // equal to them changes nothing.
    QHash<int, QList<WidgetPropertyValue>> shownValues;
};
