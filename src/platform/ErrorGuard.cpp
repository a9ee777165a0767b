/*
 * Runs a step, catches anything it throws, undoes what the step left half done, and reports the
 * error's text through the caller's hook or a message box; the icon-only form hands its icon to
 * the options form.
 */
#include "platform/ErrorGuard.h"

#include "platform/Errors.h"

QString ErrorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const VelantorError *>(&e))
        return own->text();
    return QString::fromUtf8(e.what());
}

bool RunGuarded(const QString &title, const std::function<void()> &step, Messages::Icon icon)
{
    GuardOptions options;
    options.icon = icon;
    return RunGuarded(title, step, options);
}

bool RunGuarded(const QString &title, const std::function<void()> &step, const GuardOptions &options)
{
    QString error;
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        error = ErrorText(e);
    } catch (...) {
        error = QStringLiteral("An unexpected error occurred.");
    }
    if (options.undo)
        options.undo();
    QString text = options.lead;
    // A newline joins the lead and the error only when both have text, and an empty lead shows the
    // error alone.
    if (!error.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + error;
    if (options.report)
        options.report(text);
    else
        Messages::show(text, title, Messages::Buttons::Ok, options.icon);
    return false;
}
