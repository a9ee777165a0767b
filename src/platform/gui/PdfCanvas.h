#pragma once
#include "platform/gui/PainterCanvas.h"

#include <QPdfWriter>
#include <memory>

// An A4 portrait PDF document as a page canvas, addressed in tenths of a
// millimetre from the top-left corner of the sheet. The file is written when
// finish() is called or the canvas is destroyed; isOpen() is false when the
// file could not be created.
class PdfCanvas : public PainterCanvas {
public:
    static constexpr double TenthsMmPerInch = 254.0;

    // The XMP packet, when given, carries what the document information
    // of this PDF writer cannot (author, keywords).
    explicit PdfCanvas(const QString &fileName, const QString &title = {},
                       const QString &creator = {}, const QByteArray &xmpMetadata = {});
    ~PdfCanvas() override;

private:
    bool startNewPage() override;
    std::unique_ptr<QPdfWriter> m_writer;
};
