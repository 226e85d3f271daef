#pragma once

// The editor of the open skin's styles: the style areas as a tree (main styles, fixed
// sub-styles, the user's custom styles and the styles imported from the old format), a
// sample kiosk widget of the clicked area on a preview scene styled from the skin, and
// the style editor panels beside it. It works on copies of the skin's style maps; only
// Save hands them to the skin and writes its styles file (ThemeStylesSaver). In select mode
// (the style select dialog) the user only picks a custom style.

#include "widgetstyle.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QGraphicsScene;
class QStandardItemModel;
class SessionManager;

namespace Ui {
class ThemeEditor;
}

class ThemeEditor : public QWidget
{
    Q_OBJECT
public:
    // Roles of the tree items.
    static constexpr int CategoryRole = Qt::UserRole + 1;
    static constexpr int SubStyleRole = Qt::UserRole + 2;
    static constexpr int CustomStyleRole = Qt::UserRole + 3;
    static constexpr int ImportKeyRole = Qt::UserRole + 4;

    explicit ThemeEditor(QWidget* parent = nullptr);
    ~ThemeEditor() override;

    // Binds the editor to the session's current skin and fills the tree; called once.
    void setSession(SessionManager* session, bool selectMode);
    // "category/@/name" of the custom style clicked last; empty when that is no custom style.
    QString selectedStyleKey() const;
    void reloadThemeTree();
    void reloadAreas();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void themeSaved();
    void dialogCancel();
    void dialogAccepted();

private slots:
    void on_tvThemeTree_activated(const QModelIndex& index);
    void on_tvThemeTree_clicked(const QModelIndex& index);
    void on_pbSave_clicked();
    void on_pbCreateStyle_clicked();
    void on_pbCancel_clicked();
    void on_tbCreateCustomStyle_clicked();
    void on_pbSelect_clicked();
    void on_tbCopy_clicked();
    void on_tbPaste_clicked();
    void on_tbTextureEditor_clicked();
    void on_tbRemoveCustomStyle_clicked();

private:
    WidgetStyle* mainStyle(const QString& category);
    WidgetStyle* findStyle(const QString& category, const QString& subStyle, const QString& customStyle,
                           const QString& importKey);
    WidgetStyle* setStyle(const QString& category, const QString& subStyle, const QString& customStyle,
                          const WidgetStyle& style);
    WidgetStyle* setMainStyle(const QString& category, const WidgetStyle& style);
    void createCustomStyle(const WidgetStyle& style);
    void setEditButtonsVisible(bool visible);
    void centerPreview();
    // Whether the entry clicked last belongs to one of the eleven style categories (not the
    // imported styles); warns "No selected style" when it does not.
    bool checkStyleCategory();
    // The preview widget of the current entry and its panels (title, part number).
    QWidget* buildPreview(QList<QPair<QString, int>>* editors);
    // Makes the preview show the record also where it fits its text: the skin gives the
    // preview the record as its style, and the preview and its text parts fit again now.
    void fitPreview(QWidget* preview, const WidgetStyle& style);
    void warn(const QString& text);

    Ui::ThemeEditor* ui;
    SessionManager* session = nullptr;
    QStandardItemModel* model;
    QPointer<QWidget> previewWidget;
    QList<QPointer<QWidget>> styleEditors;
    QMap<QString, WidgetStyle> mainStyles;
    QMap<QString, WidgetStyle> subStyles;
    QMap<QString, WidgetStyle> customStyles;
    QMap<QString, WidgetStyle> importedStyles;
    QStringList removedCustomStyles;
    QGraphicsScene* scene;
    QString currentCategory;
    QString currentSubStyle;
    QString currentCustomStyle;
    QString currentImportKey;
    bool dialogMode = false;
    WidgetStyle clipboardStyle;
    bool clipboardFilled = false;
};
