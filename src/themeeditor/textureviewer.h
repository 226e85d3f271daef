#pragma once

// A small dialog that shows one image in a scroll area and zooms it; it opens the default
// image, "texture.png" in the program's data folder.

#include <QDialog>

class QLabel;
class QScrollBar;

namespace Ui {
class TextureViewer;
}

class TextureViewer : public QDialog
{
    Q_OBJECT
public:
    explicit TextureViewer(QWidget* parent = nullptr);
    ~TextureViewer() override;

    // The image the viewer opens first.
    static QString defaultImagePath();
    double scale() const { return scaleFactor; }

public slots:
    void zoomIn();
    void zoomOut();

private:
    bool openImage(const QString& path);
    void zoomBy(double factor);
    void rescaleScrollBar(QScrollBar* bar, double factor);

    Ui::TextureViewer* ui;
    QLabel* imageLabel = nullptr;
    double scaleFactor = 1.0;
};
