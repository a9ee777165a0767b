#pragma once
#include "calc/CalcErrors.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <QString>
#include <exception>

// Runs one step of a report page and reports an error it raises in a
// message box, so that no exception reaches the event loop. True when the
// step ran through.
template <class Step>
bool RunReportStep(const QString &title, Step step)
{
    QString error;
    try {
        step();
        return true;
    } catch (const DatabaseError &e) {
        error = e.text();
    } catch (const ConversionError &e) {
        error = e.what;
    } catch (const SubscriptError &e) {
        error = e.what;
    } catch (const EphemerisError &e) {
        error = e.what;
    } catch (const CalcDomainError &e) {
        error = e.what;
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    Messages::show(error, title, Messages::Buttons::Ok, Messages::Icon::Critical);
    return false;
}
