#pragma once
// The one place where a failure that escapes a handler becomes the error box.
#include <QString>
#include <exception>
#include <functional>

namespace quenmark::ui {

class UserDialogs;

// The executable's file name without directory and from its first full stop on,
// every letter after the first in lower case ("QUENMARK.EXE" gives "Quenmark";
// the first letter stays as it is, so "quenmark" stays "quenmark").
QString applicationTitle(const QString& executablePath);

// The message with a full stop appended unless it is empty or ends in a
// character whose code is a full stop's or lower.
QString errorBoxText(const QString& message);

// An error raised by the program itself, with the message the user sees.
class UserError : public std::exception {
public:
    explicit UserError(QString message);
    const char* what() const noexcept override;
    const QString& message() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

// Runs a handler; an escaping exception is shown in the error box and swallowed,
// so no exception ever crosses the event loop.
void runReportingErrors(UserDialogs& dialogs, const std::function<void()>& handler);
// The same with the error box's text handed to `show`.
void runReportingErrors(const std::function<void(const QString&)>& show,
                        const std::function<void()>& handler);
// Where nobody is there to click OK: the error box's text on standard error.
void reportOnStandardError(const QString& text);

} // namespace quenmark::ui
