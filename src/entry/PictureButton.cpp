#include "entry/PictureButton.h"

#include <QIcon>
#include <QToolButton>

QAbstractButton *makePictureButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    setPictureButtonLook(b, name);
    return b;
}

void setPictureButtonLook(QAbstractButton *button, const QString &look)
{
    const QString base = QStringLiteral(":/entry/pictures/") + look;
    QIcon icon;
    const QPixmap normal = QIcon(base + QStringLiteral("_normal.svg")).pixmap(QSize(150, 40));
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QIcon(base + QStringLiteral("_hover.svg")).pixmap(QSize(150, 40)), QIcon::Active);
    button->setIcon(icon);
    button->setIconSize(normal.size());
    button->setFixedSize(normal.size());
}
