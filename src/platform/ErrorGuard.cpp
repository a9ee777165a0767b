#include "platform/ErrorGuard.h"

#include "platform/Errors.h"

QString ErrorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const VelantorError *>(&e))
        return own->text();
    return QString::fromLocal8Bit(e.what());
}

bool RunGuarded(const QString &title, const std::function<void()> &step, Messages::Icon icon)
{
    QString error;
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        error = ErrorText(e);
    }
    Messages::show(error, title, Messages::Buttons::Ok, icon);
    return false;
}
