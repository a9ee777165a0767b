#include "platform/gui/PdfCanvas.h"

#include "platform/SafeFile.h"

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
    : PainterCanvas(TenthsMmPerInch), m_file(std::make_unique<QSaveFile>(fileName))
{
    // What an earlier export to this file left when it was cut off goes first.
    SafeFile::removeStaleTemps(fileName);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        return;
    }
    m_writer = makeWriter(m_file.get(), title, creator, xmpMetadata);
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
    if (!m_file->isOpen())
        return false;
    // The writer puts the document's tail out when painting ends.
    const bool ended = isOpen() ? PainterCanvas::finish() : false;
    if (!ended) {
        m_error = QStringLiteral("The document could not be ended.");
        m_file->cancelWriting();
        m_file->commit();
        return false;
    }
    m_written = SafeFile::commit(*m_file, &m_error);
    return m_written;
}

bool PdfCanvas::startNewPage()
{
    return m_writer && m_writer->newPage();
}
