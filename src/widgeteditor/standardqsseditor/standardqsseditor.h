#pragma once

// The panel that edits one style record of the open skin, or one numbered sub-style of
// it: background colour or gradient, background image with its fit, tiling and
// alignment, text colour or gradient, font, and the border's width, style, colour and
// radius. Every change is written at once into the caller's record, turned into a style
// sheet by the skin for the caller's preview widget, and announced once with styleEdited.
// The skin's style part clipboard copies the edited part from one panel to another.

#include <QPointer>
#include <QString>
#include <QWidget>

class SessionManager;
class TerminalTheme;
class WidgetStyle;

namespace Ui {
class StandardQssEditor;
}

class StandardQssEditor : public QWidget
{
    Q_OBJECT
public:
    // The session's current skin must exist; the session, the record and the preview
    // widget (when given) must outlive the panel. subStyleIndex -1 edits the record
    // itself, any other number the record's sub-style of that index.
    StandardQssEditor(SessionManager* session, QWidget* previewWidget, WidgetStyle* style,
                      const QString& description, int subStyleIndex, QWidget* parent = nullptr);
    ~StandardQssEditor() override;

    // Stores the style as the edited part, applies the record to the preview widget,
    // shows the part in the panel and emits styleEdited.
    virtual void setRealStyle(const WidgetStyle& style);

signals:
    // After every applied change: the preview widget's object name, empty without one.
    void styleEdited(QString objectName);

public slots:
    void themeStylePartClipboardChanged();
    void backgroundAlignChanged(Qt::Alignment alignment);

private slots:
    void on_sbEditBorderWidth_editingFinished();
    void on_sbEditBorderRadius_editingFinished();
    void on_cbEditBorderStyle_currentIndexChanged(int index);
    void on_tbEditBgImage_clicked();
    void on_tbEditTextColor_clicked();
    void on_tbEditBgColor_clicked();
    void on_tbEditBgGradient_clicked();
    void on_tbEditTextGradient_clicked();
    void on_tbEditBorderColor_clicked();
    void on_tbEditBorderGradient_clicked();
    void on_tbEditFont_clicked();
    void on_cbBackgroundStretch_clicked(bool checked);
    void on_cbBackGroundRepeat_clicked(bool checked);
    void on_pbRemoveImage_clicked();
    void on_pbRemoveBgColor_clicked();
    void on_tbBrowseTextureImage_clicked();
    void on_tbCopyStyle_clicked();
    void on_tbPasteStyle_clicked();

protected:
    // A copy of the edited part: the record, its sub-style, or a default style when the
    // record has no sub-style of the index.
    WidgetStyle editedStyle() const;
    void updatePreviews();
    // A colour text chosen from the field's current colour text; empty when cancelled.
    QString selectColor(QWidget* parent, const QString& current);
    // A gradient expression picked from the skin's gradient list; empty when cancelled.
    QString selectGradient();
    // Hides the text colour row and the font row.
    void hideTextControls();

private:
    TerminalTheme* theme() const;
    // Shows the part's values in the value controls without their edit signals.
    void showValues(const WidgetStyle& style);
    // A picked image that differs from the style's becomes its background image, stretched;
    // an empty name clears the image.
    void applyPickedImage(const QString& fileName);

    SessionManager* m_session;
    QPointer<QWidget> m_previewWidget;
    WidgetStyle* m_style;
    int m_subStyleIndex;
    Ui::StandardQssEditor* ui;
};
