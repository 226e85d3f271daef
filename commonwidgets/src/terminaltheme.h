#pragma once

// The open skin: its style records, gradients text, texture set and widget animation
// references, and the skin folder in which it keeps them ("skin.qrc", "styles", "style",
// "gradients", "textureInfo", "animationReferences", "images" and "texture").

#include "animationreferences.h"
#include "buildlayout.h"
#include "pelmarknamespace.h"
#include "textureinfo.h"
#include "widgetstyle.h"

#include <QFont>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class TerminalTheme : public QObject
{
    Q_OBJECT
public:
    explicit TerminalTheme(QObject* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QString imagesPath() const { return m_imagesPath; }
    void setImagesPath(const QString& path) { m_imagesPath = path; }
    QString texturePath() const { return m_texturePath; }
    QString fileName() const { return m_fileName; }
    QString gradients() const { return m_gradients; }

    // The embedded objects themselves, for use in place.
    AnimationReferences& animationReferences() { return m_animationReferences; }
    TextureInfo& textureInfo() { return m_textureInfo; }

    bool isOldFormat() const { return m_isOldFormat; }

    QMap<QString, WidgetStyle> mainStyles() const { return m_mainStyles; }
    void setMainStyles(const QMap<QString, WidgetStyle>& styles) { m_mainStyles = styles; }
    QMap<QString, WidgetStyle> subStyles() const { return m_subStyles; }
    void setSubStyles(const QMap<QString, WidgetStyle>& styles) { m_subStyles = styles; }
    QMap<QString, WidgetStyle> customStyles() const { return m_customStyles; }
    void setCustomStyles(const QMap<QString, WidgetStyle>& styles) { m_customStyles = styles; }
    QMap<QString, WidgetStyle> importedStyles() const { return m_importedStyles; }
    // The styles by name that styleSheetByName() and existingStyles() read.
    QMap<QString, WidgetStyle> namedStyles() const { return m_namedStyles; }
    void setNamedStyles(const QMap<QString, WidgetStyle>& styles) { m_namedStyles = styles; }

    // The main style of the category, or an empty style; the map is not changed.
    WidgetStyle mainStyle(const QString& category) const;
    // The named style, or an empty style; the map is not changed.
    WidgetStyle namedStyle(const QString& name) const;
    // The named style, a default record added under a missing name; the reference holds
    // until the named styles change.
    const WidgetStyle& namedStyleAdding(const QString& name);
    bool hasNamedStyle(const QString& name) const { return m_namedStyles.contains(name); }
    // The custom style bound to the widget; with subPartOnly the part after a single
    // "/@/" of the bound name.
    QString widgetCustomStyle(const QString& objectName, bool subPartOnly) const;

    WidgetStyle stylePartClipboard() const { return m_stylePartClipboard; }
    bool hasStylePartClipboard() const { return m_hasStylePartClipboard; }

    // Styles of live widgets and their style sheets (terminalthemestyles.cpp).
    // The style that applies to the widget by its binding, category and sub-category,
    // copied into style; false (style untouched) when none applies. A widget given a shown
    // style has that style.
    bool getWidgetStyle(QObject* widget, WidgetStyle& style) const;
    // A widget that shows a style record the skin does not hold as its own (the skin style
    // editor's preview of the record under edit) has a copy of that record as its style, in
    // place of the skin's for its class and name: its text fit and the texts of its parts
    // take it too. Kept until the widget is destroyed; a later call replaces it.
    void setShownStyle(QWidget* widget, const WidgetStyle& style);
    // The style sheet of a widget of the class and object name, built from style; runMode
    // builds it as the screens run, otherwise for the editor grid.
    QString buildStyleSheet(bool runMode, const QString& objectName, const QString& className,
                            const WidgetStyle& style) const;
    // The style sheet of the widget's own style; empty when the skin has none for it.
    QString widgetStyleSheet(bool runMode, QObject* widget) const;
    // The style sheet of a named style (a default record is added under a missing name).
    QString styleSheetByName(bool runMode, const QString& name, const QString& className);
    // The style of a text-showing widget: a label inside a composite widget takes its
    // owner's font and colour or the owner's part style, any other widget its own style.
    WidgetStyle textLabelStyle(QWidget* widget) const;
    // The style sheet that a placed widget takes from the skin: the widget factory and the
    // form set it, and a widget that fits its text sets it in the font its fit chose. With
    // textFont, the sheet of the widget's text style (placedTextStyle) written in that
    // font: the fit passes the skin's font, or the font of the smaller size at which its
    // text fits (and textStyle, the text style it took from placedTextStyle, so that it is
    // not looked up again). Without textFont, the sheet of the widget's own style, empty
    // when the skin has none for it. The sheet has the kiosk look, a fitted text's the look
    // that runMode gives; where the plug-in's build styles a widget by the named style of
    // its object name (an old-format skin), it is written from that style instead, a
    // default one added under a missing name, in the look that runMode gives.
    QString placedStyleSheet(bool runMode, QWidget* widget,
                             const std::optional<QFont>& textFont = std::nullopt,
                             const WidgetStyle* textStyle = nullptr);
    // The style that a placed widget's text is fitted with and its placed sheet written from:
    // its text style, or the named style of its object name where the plug-in's build
    // styles by name.
    WidgetStyle placedTextStyle(QWidget* widget);
    // The named styles made for classes compatible with the class.
    QMap<QString, WidgetStyle> existingStyles(const QString& className) const;
    // Stores a copy as the clipboard style and emits stylePartClipboardChanged().
    void setStylePartClipboard(const WidgetStyle& style);
    QMap<QString, QString> widgetCustomStyles() const { return m_widgetCustomStyles; }
    // Binds the widget key to the custom style; an empty name removes the binding.
    void setWidgetCustomStyle(const QString& key, const QString& name);
    // Removes every binding to one of the names.
    void removeWidgetCustomStyles(const QStringList& names);

    // Reads the skin from the folder of the resource collection file qrcPath, then emits
    // loaded(). False when a file of the skin ("styles", "textureInfo",
    // "animationReferences") lies there but could not be read or parsed: it is logged
    // and kept, and the skin will not overwrite it.
    bool load(const QString& qrcPath);
    // Loads the skin of the folder when it holds a "styles" file; false otherwise or
    // when load() reports a problem.
    bool loadFromFolder(const QString& folder);
    // Writes the four style maps to "styles" atomically. False when the file could not
    // be written or when it would replace a "styles" file that could not be read.
    bool save();
    // Stores the gradients text and writes it to "gradients" (an empty text empties the
    // file). False when the file could not be written.
    bool setGradients(const QString& text);
    // Lays out a new skin folder for the resource collection file qrcPath and emits
    // loaded(). On a failure nothing is emitted and false is returned.
    bool createNew(const QString& qrcPath);

    // Why the last load(), loadFromFolder(), save(), setGradients() or createNew() failed,
    // for the user: translated, naming the files with native separators (one line a
    // file); empty after a success.
    QString errorString() const { return m_errorString; }

signals:
    void loaded();
    void stylePartClipboardChanged();

private:
    PELMARK_LAYOUT_ACCESS
    // Reads the four style maps from "styles" and sets isOldFormat; false when the file
    // exists but could not be read or parsed.
    bool readStyles();
    // Reads the old-format "style" file and hands its entries to takeOldStyles().
    void importOldStyles();
    // Where the builds load a skin differently (terminaltheme_designer.cpp,
    // terminaltheme_plugin.cpp). Before a load of the folder of qrcPath: the designer's
    // build puts right a cut-off replacement of the folder and removes what cut-off saves
    // left in it; the plug-in's build leaves its host's skin folder as it is.
    void tidyFolder(const QString& qrcPath);
    // Where the builds style a placed widget differently (terminaltheme_designer.cpp,
    // terminaltheme_plugin.cpp): whether it takes the named style of its object name, as
    // the plug-in's build has it under an old-format skin; the designer's build never does.
    bool stylesByObjectName() const;
    // The entries of the old-format "style" file: the designer's build takes them as the
    // imported styles of the skin editor, the plug-in's build as the named styles by which
    // it styles an old-format skin's widgets.
    void takeOldStyles(const QJsonObject& object);
    // Writes one file of the skin atomically; logs and keeps the reason on a failure.
    bool writeSkinFile(const QString& path, const QByteArray& data);
    void addError(const QString& reason);
    // Builds the text that buildStyleSheet() returns and keeps.
    QString composeStyleSheet(bool runMode, const QString& objectName, const QString& className,
                              const WidgetStyle& style) const;

    QMap<QString, WidgetStyle> m_namedStyles;
    QString m_path;
    QString m_imagesPath;
    QString m_texturePath;
    QString m_fileName;
    QString m_gradients;
    AnimationReferences m_animationReferences;
    TextureInfo m_textureInfo;
    bool m_isOldFormat = false;
    QMap<QString, WidgetStyle> m_mainStyles;
    QMap<QString, WidgetStyle> m_subStyles;
    QMap<QString, WidgetStyle> m_customStyles;
    QMap<QString, WidgetStyle> m_importedStyles;
    QMap<QString, QString> m_widgetCustomStyles;
    WidgetStyle m_stylePartClipboard;
    bool m_hasStylePartClipboard = false;
    QString m_errorString;
    QHash<const QObject*, WidgetStyle> m_shownStyles;
};

PELMARK_END_NAMESPACE
