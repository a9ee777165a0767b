/*
 * Keeps a page's elements in one list searched by name, in the order they were added. An element's
 * frame-relative position is resolved through the top-left corner of its named container, and its
 * visibility through that container's own flag.
 */
#include "report/PageModel.h"

bool PageModel::add(const PageElement &e)
{
    // Empty names are refused too. A second element with an existing name could never be found,
    // because element() returns the first match.
    if (e.name.isEmpty() || element(e.name))
        return false;
    m_elements.append(e);
    return true;
}

PageElement *PageModel::element(const QString &name)
{
    for (PageElement &e : m_elements) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

const PageElement *PageModel::element(const QString &name) const
{
    // Reuses the non-const lookup to share its loop; nothing is modified through the cast.
    return const_cast<PageModel *>(this)->element(name);
}

QPointF PageModel::frameOffset(const PageElement &element) const
{
    if (element.container.isEmpty())
        return {};
    const PageElement *frame = this->element(element.container);
    // A container name with no matching element leaves the box or line where it is.
    return frame ? frame->box.topLeft() : QPointF();
}

QRectF PageModel::pageBox(const PageElement &element) const
{
    return element.box.translated(frameOffset(element));
}

QLineF PageModel::pageLine(const PageElement &element) const
{
    return element.line.translated(frameOffset(element));
}

bool PageModel::isShown(const PageElement &element) const
{
    if (!element.visible)
        return false;
    if (element.container.isEmpty())
        return true;
    const PageElement *frame = this->element(element.container);
    // A missing frame does not hide the element; only a named frame that is itself invisible does.
    // Only the immediate frame is consulted.
    return !frame || frame->visible;
}
