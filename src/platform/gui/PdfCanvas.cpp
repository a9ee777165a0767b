#include "platform/gui/PdfCanvas.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

namespace {

std::unique_ptr<QPdfWriter> makeWriter(QIODevice *device, const QString &title, const QString &creator,
                                       const QByteArray &xmpMetadata)
{
    auto writer = std::make_unique<QPdfWriter>(device);
    writer->setResolution(1200);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    writer->setTitle(title);
    writer->setCreator(creator);
    if (!xmpMetadata.isEmpty())
        writer->setDocumentXmpMetadata(xmpMetadata);
    return writer;
}

} // namespace

PdfCanvas::PdfCanvas(const QString &fileName, const QString &title, const QString &creator,
                     const QByteArray &xmpMetadata)
    : PainterCanvas(TenthsMmPerInch), m_file(std::make_unique<PartFile>(fileName))
{
    if (!m_file->open(&m_error))
        return;
    m_writer = makeWriter(&m_file->device(), title, creator, xmpMetadata);
    begin(m_writer.get());
}

PdfCanvas::~PdfCanvas()
{
    finish();
}

bool PdfCanvas::finish()
{
    if (m_finished)
        return m_written;
    m_finished = true;
    // No part file was made: nothing to end, the cause stays as found.
    if (!m_file->isOpen())
        return false;
    // The writer puts the document's tail out when painting ends.
    const bool ended = isOpen() ? PainterCanvas::finish() : false;
    if (!ended) {
        // The device's own error (a full disk) says more than the writer.
        const FileError device = m_file->device().writeError();
        m_error = device.code != 0 ? device : FileError::saying(QStringLiteral("the document could not be ended"));
        m_file->discard();
        return false;
    }
    m_written = m_file->commit(&m_error);
    return m_written;
}

bool PdfCanvas::startNewPage()
{
    return m_writer && m_writer->newPage();
}
