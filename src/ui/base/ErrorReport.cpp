/*
 * Turns an exception that escapes a handler into a sentence and passes it to a display function.
 * The dialog overload only wraps errorBox as such a function, so catching and wording happen in
 * the other one.
 */
#include "ErrorReport.h"

#include "UserDialogs.h"

#include <QFileInfo>
#include <cstdio>
#include <utility>

namespace quenmark::ui {

QString applicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString& message) {
    // The full stop is code 46, so "Done!" (33) stays as it is, while "Really?" (63) becomes
    // "Really?.".
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

// utf8_ is made from message_, which must therefore stay declared first; it keeps what()'s pointer
// valid as long as the error lives.
UserError::UserError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

const char* UserError::what() const noexcept {
    return utf8_.constData();
}

void runReportingErrors(UserDialogs& dialogs, const std::function<void()>& handler) {
    runReportingErrors([&dialogs](const QString& text) { dialogs.errorBox(text); }, handler);
}

void reportOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void runReportingErrors(const std::function<void(const QString&)>& show,
                        const std::function<void()>& handler) {
    QString message;
    try {
        handler();
        return;
    } catch (const UserError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    // The display function may throw too, and that must not reach the caller either.
    try {
        show(errorBoxText(message));
    } catch (...) {
        // Nothing sensible is left to tell the user; the event loop must survive.
    }
}

} // namespace quenmark::ui
