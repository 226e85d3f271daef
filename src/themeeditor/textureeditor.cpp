/*
 * Builds one tab page per texture of the current theme and carries changes back into its texture
 * description. Adding or removing a texture alters the description, writes it and rebuilds the
 * tabs, while a part saved inside a page arrives through that page's fileChanged signal and is
 * written without a rebuild. The tab change handler decides which file the remove button acts on.
 * In pick mode that button stays hidden, and the dialog ends by accepting the chosen part's file
 * name.
 */
#include "textureeditor.h"

#include "filesafety.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "textureeditorwidget.h"
#include "textureremoval.h"
#include "themeeditorresources.h"
#include "transliteratefilename.h"
#include "ui_textureeditor.h"

#include <QDebug>
#include <QFileInfo>

PELMARK_USE_NAMESPACE

TextureEditor::TextureEditor(SessionManager* sessionManager, bool pick, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TextureEditor)
    , session(sessionManager)
    , pickMode(pick)
{
    initThemeEditorResources();
    ui->setupUi(this);
    ui->pbSelect->setVisible(pickMode);
    // Hidden before reloadTabs(), because adding the first tab fires the tab change handler, which
    // may show the button again.
    ui->pbRemoveTexture->hide();
    connect(ui->pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    reloadTabs();
}

TextureEditor::~TextureEditor()
{
    delete ui;
}

void TextureEditor::reloadTabs()
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme)
        return;
    // QTabWidget::clear() takes the pages out without deleting them, so the editors are released
    // here. Deferred deletion keeps them valid while clear() moves the current tab and the change
    // handler reads a page.
    for (TextureEditorWidget* editor : qAsConst(tabEditors))
        editor->deleteLater();
    tabEditors.clear();
    ui->tabWidget->clear();
    const QMap<QString, TextureFile>& files = theme->textureInfo().files();
    ui->lbEmptyTexture->setVisible(files.isEmpty());
    ui->tabWidget->setVisible(!files.isEmpty());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        auto* editor = new TextureEditorWidget(session, it.value(), pickMode, nullptr);
        connect(editor, &TextureEditorWidget::fileChanged, this, &TextureEditor::updateTextureFile);
        tabEditors.insert(it.key(), editor);
        ui->tabWidget->addTab(editor, it.key());
    }
}

// Runs not only on a user's click but also while reloadTabs() empties and refills the tabs, hence
// the test for a zero count.
void TextureEditor::on_tabWidget_currentChanged(int)
{
    ui->pbRemoveTexture->hide();
    if (pickMode)
        return;
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme || ui->tabWidget->count() == 0)
        return;
    auto* editor = qobject_cast<TextureEditorWidget*>(ui->tabWidget->currentWidget());
    if (!editor)
        return;
    const TextureFile file = editor->textureFile();
    if (file.fileName().isEmpty())
        return;
    const QString image = FileSafety::resolveInside(theme->texturePath(), file.fileName());
    if (image.isEmpty() || !QFileInfo::exists(image))
        return;
    ui->pbRemoveTexture->setText(tr("Remove texture %1").arg(file.fileName()));
    ui->pbRemoveTexture->show();
    currentFile = file;
}

// Uses the session and its theme unchecked, so callers have to test both first.
void TextureEditor::saveTextureInfo()
{
    TextureInfo& info = session->currentTheme()->textureInfo();
    if (!info.save()) {
        qWarning() << "Can't write the texture description:" << info.errorString();
        Prompt::warning(this, tr("Warning"), info.errorString());
    }
}

void TextureEditor::on_tbAddTextrureFile_clicked()
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme)
        return;
    const QString chosen = Prompt::openFileName(this, tr("Open texture file"), QString(),
                                                tr("PNG files") + QStringLiteral("(*.png)"));
    if (chosen.isEmpty())
        return;
    // The Latin name is made unique, so that adding never replaces an entry and its parts.
    TextureInfo& info = theme->textureInfo();
    const QString name = info.uniqueFileName(transliterateFileName(QFileInfo(chosen).fileName()));
    if (!copyFileIntoFolder(chosen, theme->texturePath(), name))
        return;
    // The entry follows a successful copy, so a failed copy leaves the description as it was.
    info.addFile(name);
    saveTextureInfo();
    reloadTabs();
}

void TextureEditor::on_pbRemoveTexture_clicked()
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (pickMode || !theme || ui->tabWidget->count() == 0 || currentFile.fileName().isEmpty())
        return;
    const int answer
        = Prompt::choice(nullptr, QMessageBox::Warning, tr("Warning"), tr("Confirm remove texture file"),
                         {{tr("Remove with texture parts"), QMessageBox::YesRole},
                          {tr("Remove only texture file"), QMessageBox::NoRole},
                          {tr("Cancel"), QMessageBox::RejectRole}});
    // The answer is the button's index in the list above: 0 removes the parts too, 1 only the
    // texture file. Cancel (2) and other values change nothing.
    if (answer != 0 && answer != 1)
        return;
    TextureRemoval removal(*theme);
    const bool removed = removal.remove(currentFile, answer == 0);
    saveTextureInfo();
    reloadTabs();
    if (!removed)
        Prompt::warning(this, tr("Warning"),
                        tr("Can't remove texture file %1").arg(currentFile.fileName()) + QLatin1Char('\n')
                            + removal.errorString());
}

void TextureEditor::on_pbSelect_clicked()
{
    auto* editor = qobject_cast<TextureEditorWidget*>(ui->tabWidget->currentWidget());
    const QString part = editor ? editor->selectedPartFile() : QString();
    // Empty when there is no page or not exactly one part is selected; the dialog then stays open.
    if (part.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected texture part"));
        return;
    }
    chosenPartFile = part;
    accept();
}

// Sent by a page that has just saved a part. The tabs are not rebuilt, since the page already
// holds this copy and refreshes its own list once the signal returns.
void TextureEditor::updateTextureFile(TextureFile file)
{
    if (!session || !session->currentTheme())
        return;
    session->currentTheme()->textureInfo().updateFile(file);
    saveTextureInfo();
}
