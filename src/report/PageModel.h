#pragma once
#include "report/PageElement.h"

#include <QList>
#include <QSizeF>

// A report page of fixed layout: its size in twips and its controls in the
// order they were placed, which is the order the output runs walk them.
class PageModel {
public:
    explicit PageModel(QSizeF sizeTwips = {}) : m_size(sizeTwips) {}

    QSizeF size() const { return m_size; }
    const QList<PageElement> &elements() const { return m_elements; }

    // Appends the element; a name already in use is refused (false).
    bool add(const PageElement &e);
    // The element of that name, or nullptr.
    PageElement *element(const QString &name);
    const PageElement *element(const QString &name) const;

    // The element's box, or its line, on the page: moved by its frame.
    QRectF pageBox(const PageElement &element) const;
    QLineF pageLine(const PageElement &element) const;
    // An element shows when it and its frame are visible.
    bool isShown(const PageElement &element) const;

private:
    QPointF frameOffset(const PageElement &element) const;

    QSizeF m_size;
    QList<PageElement> m_elements;
};
