/*
 * Shows one texture image in a graphics scene and lets the user cut rectangular parts out of it.
 * The scene's mouse events reach eventFilter(), which draws the red selection; saving it writes
 * the pixels as a PNG into the theme's images folder, adds the part to the widget's own copy of
 * the texture and sends that copy out with fileChanged. The parts list is rebuilt from the same
 * copy, and blue frames mark stored parts independently of the selection. In pick mode selecting
 * and saving are off.
 */
#include "textureeditorwidget.h"

#include "filesafety.h"
#include "lineeditdialog.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "themeeditorresources.h"
#include "transliteratefilename.h"
#include "ui_textureeditorwidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QIcon>
#include <QLabel>
#include <QPen>
#include <QStandardItemModel>

#include <cmath>

PELMARK_USE_NAMESPACE

TextureEditorWidget::TextureEditorWidget(SessionManager* sessionManager, const TextureFile& texture,
                                         bool pick, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TextureEditorWidget)
    , session(sessionManager)
    , m_textureFile(texture)
    , scene(new QGraphicsScene(this))
    , imageLabel(new QLabel)
    , partsModel(new QStandardItemModel(this))
    , pickMode(pick)
{
    initThemeEditorResources();
    ui->setupUi(this);
    ui->splitter->setStretchFactor(0, 60);
    ui->splitter->setStretchFactor(1, 190);
    ui->listView->setModel(partsModel);
    ui->tbClearPartRects->hide();
    ui->lbTextureImage->setVisible(!pickMode);
    ui->lbPartsPreview->setVisible(pickMode);
    ui->graphicsView->setScene(scene);

    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (theme) {
        // A stored name that is no plain file name of the texture folder shows no image.
        const QString path = FileSafety::resolveInside(theme->texturePath(), m_textureFile.fileName());
        const QPixmap image = path.isEmpty() ? QPixmap() : QPixmap(path);
        imageLabel->setPixmap(image);
        // The label sits at the scene's origin in the image's own size, so scene coordinates equal
        // image pixels; selectedPixels() depends on this.
        imageLabel->setGeometry(0, 0, image.width(), image.height());
        scene->addWidget(imageLabel);
    } else {
        // Only scene->addWidget() gives the label an owner, so without a theme it is freed here.
        // The later checks of imageLabel rely on the null pointer.
        delete imageLabel;
        imageLabel = nullptr;
    }
    scene->installEventFilter(this);
    ui->tbSaveSelection->hide();
    ui->tbClearSelection->hide();
    reloadPartsList();
}

TextureEditorWidget::~TextureEditorWidget()
{
    delete ui;
}

QString TextureEditorWidget::imagesFolder() const
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    return theme ? theme->imagesPath() : QString();
}

// Empty unless exactly one row is selected; otherwise the file name stored with the part, not a
// path.
QString TextureEditorWidget::selectedPartFile() const
{
    const QModelIndexList rows = ui->listView->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().data(FileRole).toString() : QString();
}

// A part whose image file is missing gets no row but stays in m_textureFile, so the list can be
// shorter than parts().
void TextureEditorWidget::reloadPartsList()
{
    partsModel->clear();
    const QString folder = imagesFolder();
    if (folder.isEmpty())
        return;
    QList<QStandardItem*> rows;
    for (const TexturePart& part : m_textureFile.parts()) {
        // A plain name names a file of the folder; only a link is followed to see where it
        // leads (resolving every name would cost a walk of the whole path per part).
        if (!FileSafety::isPlainFileName(part.file()))
            continue;
        // The name is appended without a separator, so the images folder path has to end in one.
        QString path = folder + part.file();
        QFileInfo info(path);
        if (info.isSymLink()) {
            path = FileSafety::resolveInside(folder, part.file());
            info = QFileInfo(path);
        }
        if (path.isEmpty() || !info.isFile())
            continue;
        // An image read for an earlier listing is shown again while its file is unchanged.
        auto cached = iconCache.find(path);
        if (cached == iconCache.end() || cached->first != info.lastModified())
            cached = iconCache.insert(path, qMakePair(info.lastModified(), QIcon(path)));
        auto* item = new QStandardItem(cached->second, part.name());
        item->setData(part.rect(), RectRole);
        item->setData(part.file(), FileRole);
        rows << item;
    }
    partsModel->invisibleRootItem()->appendRows(rows);
}

// Follows a drag from left press to release. The press is consumed, so the scene does not handle
// it itself; moves and releases are passed on.
bool TextureEditorWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (pickMode || watched != scene)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        selecting = true;
        selectionStart = mouse->scenePos();
        selectionEnd = QPointF(-1, -1);
        return true;
    }
    case QEvent::GraphicsSceneMouseMove:
        if (selecting) {
            selectionEnd = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
            updateSelectionRect();
        }
        break;
    case QEvent::GraphicsSceneMouseRelease:
        if (selecting) {
            selectionEnd = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos();
            selecting = false;
            updateSelectionRect();
            // After a click without a drag an earlier selection still stands, and its buttons are
            // shown again.
            if (selectionRect) {
                ui->tbClearSelection->show();
                // Only a selection that covers at least one pixel each way can be saved.
                const QRect pixels = selectedPixels();
                ui->tbSaveSelection->setVisible(pixels.width() >= 1 && pixels.height() >= 1);
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TextureEditorWidget::updateSelectionRect()
{
    // Both differences must vanish to stop here: a drag along one axis goes on and gives a
    // rectangle without width or height, which cannot be saved.
    if (std::abs(selectionStart.x() - selectionEnd.x()) <= 1e-12
        && std::abs(selectionStart.y() - selectionEnd.y()) <= 1e-12)
        return;
    // Taking the smaller coordinates allows a drag in any direction: from (50, 40) to (20, 10)
    // gives x 20, y 10, width 30 and height 30.
    const QRectF rect(qMin(selectionStart.x(), selectionEnd.x()), qMin(selectionStart.y(), selectionEnd.y()),
                      std::abs(selectionStart.x() - selectionEnd.x()),
                      std::abs(selectionStart.y() - selectionEnd.y()));
    if (selectionRect) {
        selectionRect->setRect(rect);
        return;
    }
    QPen pen(QColor(255, 0, 0, 255), 2, Qt::DashLine);
    selectionRect = scene->addRect(rect, pen, Qt::NoBrush);
}

// Empty when nothing is selected or the selection misses the image. For example, x 10.7 with width
// 20.6 becomes 10 and 20, while x -5 with width 20 becomes 0 and 15.
QRect TextureEditorWidget::selectedPixels() const
{
    if (!selectionRect || !imageLabel)
        return QRect();
    const QRectF rect = selectionRect->rect();
    // Each value is cut toward zero on its own, then the rectangle is kept inside the image.
    const QRect pixels(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()));
    return pixels.intersected(QRect(QPoint(0, 0), imageLabel->pixmap(Qt::ReturnByValue).size()));
}

void TextureEditorWidget::clearSelection()
{
    if (!selectionRect)
        return;
    // Deleting the item also takes it out of the scene. The pointer must be reset, as
    // updateSelectionRect() reuses the item it finds there.
    delete selectionRect;
    selectionRect = nullptr;
    ui->tbClearSelection->hide();
    ui->tbSaveSelection->hide();
}

void TextureEditorWidget::on_tbClearSelection_clicked()
{
    clearSelection();
}

void TextureEditorWidget::on_tbSaveSelection_clicked()
{
    const QString folder = imagesFolder();
    if (folder.isEmpty() || pickMode)
        return;
    LineEditDialog dialog(tr("Input saved part name"), QString(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = transliterateFileName(dialog.text());
    if (m_textureFile.hasPart(name)) {
        Prompt::warning(this, tr("Warning"), tr("This part name already exists"));
        return;
    }
    const QRect pixels = selectedPixels();
    if (!selectionRect || pixels.width() < 1 || pixels.height() < 1)
        return;
    // With the name "button", a part of "skin.png" goes to texture_skin_png_button.png. The
    // two-value arg() fills both places at once, so a percent sign in the texture's name is not
    // read as a place marker.
    const QString partFile
        = QStringLiteral("texture_%1_%2.png")
              .arg(QString(m_textureFile.fileName()).replace(QLatin1Char('.'), QLatin1Char('_')), name);
    // A name that is no plain file name inside the images folder, or that names a file
    // there already, is refused: no image of another part or skin is replaced.
    const QString path = FileSafety::resolveInside(folder, partFile);
    const QPixmap part = imageLabel ? imageLabel->pixmap(Qt::ReturnByValue).copy(pixels) : QPixmap();
    // The tests run left to right, so save() is reached only with a resolved path, no file there
    // and a non-null image. After a failure the selection stays for another try.
    if (path.isEmpty() || QFileInfo::exists(path) || part.isNull() || !part.save(path, "PNG")) {
        qWarning() << "Can't save the texture part" << partFile << "into" << folder;
        Prompt::warning(this, tr("Warning"), tr("Can't save file part on disk. Check file name"));
        return;
    }
    FileSafety::secureFilePermissions(path);
    // The list shows the new part from the pixels just written, without reading the file
    // back (the key and the time as the listing finds them).
    iconCache.insert(folder + partFile, qMakePair(QFileInfo(folder + partFile).lastModified(), QIcon(part)));
    // The part is recorded once its image is on disk, and before reloadPartsList(), which reads
    // m_textureFile.
    m_textureFile.addPart(name, partFile, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    emit fileChanged(m_textureFile);
    clearSelection();
    reloadPartsList();
}

// Frames are keyed by geometry, such as 10x20x30x40, so parts with the same rectangle share one
// item and a repeated call just centres the view on it.
void TextureEditorWidget::showPartRect(const QRect& rect)
{
    const QString key
        = QStringLiteral("%1x%2x%3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    QGraphicsRectItem* item = partRects.value(key);
    if (!item) {
        QPen pen(QColor(0, 0, 255, 255), 2, Qt::DashLine);
        item = scene->addRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()), pen, Qt::NoBrush);
        partRects.insert(key, item);
    }
    ui->graphicsView->centerOn(item);
    ui->tbClearPartRects->show();
}

// The map is emptied along with the items, or showPartRect() would find a deleted one under its
// key.
void TextureEditorWidget::clearPartRects()
{
    qDeleteAll(partRects);
    partRects.clear();
    ui->tbClearPartRects->hide();
}

void TextureEditorWidget::on_tbClearPartRects_clicked()
{
    clearPartRects();
}

void TextureEditorWidget::on_listView_clicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QRect rect = index.data(RectRole).toRect();
    // Earlier frames go first, so that only the clicked part stays marked.
    clearPartRects();
    showPartRect(rect);
}

void TextureEditorWidget::on_tbShowAllParts_clicked()
{
    const QList<TexturePart> parts = m_textureFile.parts();
    if (parts.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("This texture don't contains user parts"));
        return;
    }
    // Reads the texture, not the list, so parts without an image file are framed too. The view
    // ends centred on the last part.
    for (const TexturePart& part : parts)
        showPartRect(part.rect());
}
