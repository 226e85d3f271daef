/*
 * Shows one image in a label inside a scroll area and zooms it by resizing the label, while the
 * pixmap keeps its natural size. The constructor builds the label and loads the default image;
 * each zoom step then multiplies one running scale, sizes the label from it and moves both scroll
 * bars to match.
 */
#include "textureviewer.h"

#include "appfolders.h"
#include "prompt.h"
#include "ui_textureviewer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScrollBar>

PELMARK_USE_NAMESPACE

TextureViewer::TextureViewer(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TextureViewer)
{
    ui->setupUi(this);
    imageLabel = new QLabel;
    imageLabel->setBackgroundRole(QPalette::Base);
    // With the size hint ignored, resize() in zoomBy() alone decides how large the label is.
    imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imageLabel->setScaledContents(true);
    imageLabel->setStyleSheet(
        QStringLiteral("QLabel{border-style: solid; border-width: 1px; border-color: red; }"));
    ui->scrollArea->setBackgroundRole(QPalette::Dark);
    ui->scrollArea->setWidget(imageLabel);
    openImage(defaultImagePath());
}

TextureViewer::~TextureViewer()
{
    delete ui;
}

QString TextureViewer::defaultImagePath()
{
    return AppFolders::applicationFolder() + QStringLiteral("/texture.png");
}

bool TextureViewer::openImage(const QString& path)
{
    const QImage image = QImageReader(path).read();
    if (image.isNull()) {
        Prompt::information(this, QGuiApplication::applicationDisplayName(),
                            tr("Cannot load %1.").arg(QDir::toNativeSeparators(path)));
        setWindowFilePath(QString());
        imageLabel->setPixmap(QPixmap());
        imageLabel->adjustSize();
        return false;
    }
    imageLabel->setPixmap(QPixmap::fromImage(image));
    scaleFactor = 1.0;
    return true;
}

void TextureViewer::zoomIn()
{
    zoomBy(1.25);
}

void TextureViewer::zoomOut()
{
    zoomBy(0.8);
}

void TextureViewer::zoomBy(double factor)
{
    scaleFactor *= factor;
    const QSize size = imageLabel->pixmap(Qt::ReturnByValue).size();
    // Sizing from the pixmap and not from the label's current size keeps rounding errors from
    // adding up over many steps.
    imageLabel->resize(qRound(size.width() * scaleFactor), qRound(size.height() * scaleFactor));
    rescaleScrollBar(ui->scrollArea->horizontalScrollBar(), factor);
    rescaleScrollBar(ui->scrollArea->verticalScrollBar(), factor);
}

void TextureViewer::rescaleScrollBar(QScrollBar* bar, double factor)
{
    // Keeps the middle of the visible part in place. With value 100, page step 400 and factor 1.25
    // the result is 125 + 50 = 175, so the middle moves from 300 to 375, which is 300 * 1.25.
    bar->setValue(int(factor * bar->value() + ((factor - 1) * bar->pageStep() / 2)));
}
