#pragma once

// An image shown centred and scaled down to fit inside a margin (the image button of
// provider images). Hidden until it is given an image or a caption.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class ToolButton : public QWidget
{
    Q_OBJECT
public:
    ToolButton(const QString& name, QWidget* parent = nullptr);
    ~ToolButton() override;

    // Form key "margins": pixels taken once off the width and once off the height.
    int margins() const { return m_margins; }
    void setMargins(int margins);
    QString imagePath() const { return m_imagePath; }
    // Stores the path, shows the button and fits the image.
    void setImagePath(const QString& path);
    QString caption() const { return m_caption; }
    // Stores the caption and shows the button; the caption is shown while there is no
    // image.
    void setCaption(const QString& caption);
    // Shows the image scaled down (never up) to the button less its margins.
    void updateImage();

    QLabel* iconLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label = nullptr;
    int m_margins = 5;
    QString m_imagePath;
    QString m_caption;
};

PELMARK_END_NAMESPACE
