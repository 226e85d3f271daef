#pragma once

// A marker that says its screen takes barcode scans: a scanner icon and a caption in the
// editor; in a running preview the form shrinks it into the top left corner. It reads no
// scanner: processBarcode() is where a screen's scanned code would arrive.

#include "pelmarknamespace.h"

#include <QWidget>

class QLabel;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class BarcodeHandlerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BarcodeHandlerWidget(SessionManager* session, QWidget* parent = nullptr);
    ~BarcodeHandlerWidget() override;

    QLabel* iconLabel() const { return m_icon; }
    QLabel* captionLabel() const { return m_caption; }

public slots:
    void processBarcode(QString barcode);

private:
    SessionManager* m_session;  // not owned, not used further
    QLabel* m_icon = nullptr;
    QLabel* m_caption = nullptr;
};

PELMARK_END_NAMESPACE
