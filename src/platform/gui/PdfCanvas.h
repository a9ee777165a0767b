#pragma once
#include "platform/PartFile.h"
#include "platform/gui/PainterCanvas.h"

#include <QPdfWriter>
#include <memory>

// An A4 portrait PDF document as a page canvas, addressed in tenths of a
// millimetre from the top-left corner of the sheet. The document is written
// beside the target and put in its place when finish() is called or the
// canvas is destroyed, and only when every byte was written: a full disk
// leaves an older file of that name as it was. isOpen() is false when the
// file could not be created (error() says why); finish() then writes
// nothing and fails again with that cause.
class PdfCanvas : public PainterCanvas {
public:
    static constexpr double TenthsMmPerInch = 254.0;

    // The XMP packet, when given, carries what the document information
    // of this PDF writer cannot (author, keywords).
    explicit PdfCanvas(const QString &fileName, const QString &title = {},
                       const QString &creator = {}, const QByteArray &xmpMetadata = {});
    ~PdfCanvas() override;

    // Ends the document and puts the file in place; false when any part of
    // it could not be written (error() says why).
    bool finish() override;
    FileError error() const { return m_error; }
    QString fileName() const { return m_file->target(); }

private:
    bool startNewPage() override;
    std::unique_ptr<PartFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    bool m_finished = false;
    bool m_written = false;
    FileError m_error;
};
