#pragma once

// The textures of the open skin, one tab each (a texture part editor): add a PNG texture,
// remove one (with or without its part images), write every saved part back to the skin's
// texture description, and in pick mode hand back the chosen part's image file name.

#include "textureinfo.h"

#include <QDialog>
#include <QMap>

class SessionManager;
class TextureEditorWidget;

namespace Ui {
class TextureEditor;
}

class TextureEditor : public QDialog
{
    Q_OBJECT
public:
    TextureEditor(SessionManager* session, bool pickMode, QWidget* parent = nullptr);
    ~TextureEditor() override;

    // The image file name (in the skin's images folder) of the part chosen with Select.
    QString selectedPartFile() const { return chosenPartFile; }

private slots:
    void on_tbAddTextrureFile_clicked();
    void updateTextureFile(TextureFile file);
    void on_pbSelect_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_pbRemoveTexture_clicked();

private:
    void reloadTabs();
    // Writes the texture description; a failure is shown with its reason.
    void saveTextureInfo();

    Ui::TextureEditor* ui;
    SessionManager* session;
    QMap<QString, TextureEditorWidget*> tabEditors;
    QString chosenPartFile;
    bool pickMode;
    TextureFile currentFile;
};
