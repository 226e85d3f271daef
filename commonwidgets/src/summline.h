#pragma once

// A sum line of the pay screens: a caption on the left and a value on the right inside one
// box, with a thin line filling the gap between the two texts. The split between caption
// and value is given in percent of the box's width.

#include "basetextwidget.h"
#include "pelmarknamespace.h"

#include <QWidget>

class QFrame;
class QGroupBox;

PELMARK_BEGIN_NAMESPACE

class TextLabel;

class SummLine : public QWidget, public BaseTextWidget
{
    Q_OBJECT
public:
    SummLine(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~SummLine() override;

    // Percent of the width for the caption and the value; they always add up to 100. A
    // value out of 0..100 is kept as given (the other one then lies out of range too).
    int captionWidth() const { return m_captionWidth; }
    void setCaptionWidth(int percent);
    int valueWidth() const { return m_valueWidth; }
    void setValueWidth(int percent);

    bool autoSizeText() const { return m_autoSizeText; }
    void setAutoSizeText(bool on);
    // Fits caption and value, then lays them out.
    void scaleText();

    QString valueText() const { return m_valueText; }
    void setValueText(const QString& text);
    void clearInnerStyleSheets();
    // A translucent red, rounded background on the box.
    void setHighlighted(bool on);

    TextLabel* caption() const { return m_caption; }
    TextLabel* value() const { return m_value; }
    QGroupBox* box() const { return m_box; }
    QFrame* line() const { return m_line; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void refreshText() override;
    void textSizeChanged();
    void recalcSizes();

private:
    QGroupBox* m_box = nullptr;
    QFrame* m_line = nullptr;
    TextLabel* m_caption = nullptr;
    TextLabel* m_value = nullptr;
    QString m_valueText;
    int m_captionWidth = 70;
    int m_valueWidth = 30;
    bool m_autoSizeText = true;
};

PELMARK_END_NAMESPACE
