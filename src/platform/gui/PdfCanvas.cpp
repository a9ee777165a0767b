#include "platform/gui/PdfCanvas.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

namespace {

std::unique_ptr<QPdfWriter> makeWriter(const QString &fileName, const QString &title,
                                       const QString &creator, const QByteArray &xmpMetadata)
{
    auto writer = std::make_unique<QPdfWriter>(fileName);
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
    : PainterCanvas(TenthsMmPerInch), m_writer(makeWriter(fileName, title, creator, xmpMetadata))
{
    // QPdfWriter opens its file only when painting starts; a folder that
    // cannot be written then leaves the painter inactive.
    begin(m_writer.get());
}

PdfCanvas::~PdfCanvas()
{
    finish();
}

bool PdfCanvas::startNewPage()
{
    return m_writer->newPage();
}
