#pragma once
// Answers every dialog from queues the test fills and records what was asked.
// An empty queue answers with the standing answer, which is Cancel unless set.
// Silent, for benchmarks and the system driver's long runs: nothing is recorded, so
// that repeated commands do not grow it, and an error box ends the run.
#include "SystemOpener.h"
#include "UserDialogs.h"

#include <QColor>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quenmark::ui::testing {

struct FakeDialogs : UserDialogs {
    struct LinePromptCall {
        std::string caption, label, initial;
    };
    struct SystemMessageCall {
        QString text, caption;
        QWidget* owner;
    };

    std::vector<LinePromptCall> lineCalls;              // every askLine, in order
    std::deque<std::optional<std::string>> lineAnswers; // askLine answers; nullopt is Cancel
    std::vector<QString> plainMessages;                 // texts of plainMessage
    std::vector<SystemMessageCall> systemMessages;      // every systemMessage
    std::vector<QString> errors;                        // texts of errorBox
    std::vector<QColor> colorRequests;                  // initial colours of chooseColor
    std::deque<std::optional<QColor>> colorAnswers;     // chooseColor answers
    std::vector<FontChoice> fontRequests;               // initial choices of chooseFont
    std::deque<std::optional<FontChoice>> fontAnswers;  // chooseFont answers
    std::vector<QString> saveRequests;                  // previous names given to chooseSaveFile
    std::deque<std::optional<QString>> saveAnswers;     // chooseSaveFile answers (full paths)
    int printerRequests = 0;                            // times choosePrinter was called
    std::deque<bool> printerAnswers;                    // choosePrinter answers; false is Cancel
    std::vector<QString> opened;                        // arguments of openExternally
    ui::SystemOpener systemOpener; // if set, openExternally goes on as the real one, with it
    std::function<void(const char* call)> onCall; // runs first in every call, "askLine"...

    // Standing answers, given once a queue is empty.
    std::optional<std::string> everyLine;
    std::optional<QString> everySave; // a full path, taken as the real dialog takes it
    bool everyPrinter = false;

    bool silent = false;

    std::optional<std::string> askLine(std::string_view caption, std::string_view label,
                                       std::string_view initialText) override {
        called("askLine");
        record(lineCalls, {std::string(caption), std::string(label), std::string(initialText)});
        return next(lineAnswers, everyLine);
    }
    void plainMessage(const QString& text) override {
        called("plainMessage");
        record(plainMessages, text);
    }
    void systemMessage(const QString& text, const QString& caption, QWidget* owner) override {
        called("systemMessage");
        record(systemMessages, {text, caption, owner});
    }
    void errorBox(const QString& text) override {
        called("errorBox");
        if (silent)
            qFatal("error box: %s", qPrintable(text));
        errors.push_back(text);
    }
    std::optional<QColor> chooseColor(const QColor& initial) override {
        called("chooseColor");
        record(colorRequests, initial);
        return next(colorAnswers, std::optional<QColor>());
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
        called("chooseFont");
        record(fontRequests, initial);
        return next(fontAnswers, std::optional<FontChoice>());
    }
    // As with the real dialog, UserDialogs moves the current directory to an answer's folder.
    std::optional<QString> askSaveFile(const QString& previousName) override {
        called("chooseSaveFile");
        record(saveRequests, previousName);
        return next(saveAnswers, everySave);
    }
    bool choosePrinter(QPrinter&) override {
        called("choosePrinter");
        ++printerRequests;
        if (printerAnswers.empty())
            return everyPrinter;
        const bool answer = printerAnswers.front();
        printerAnswers.pop_front();
        return answer;
    }
    void openExternally(const QString& urlOrPath) override {
        called("openExternally");
        record(opened, urlOrPath);
        if (systemOpener)
            ui::openWithSystem(urlOrPath, systemOpener);
    }

private:
    void called(const char* call) {
        if (onCall)
            onCall(call);
    }
    template <typename T> void record(std::vector<T>& calls, T call) {
        if (!silent)
            calls.push_back(std::move(call));
    }
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers,
                                 const std::optional<T>& standing) {
        // NOTE: gcc 12 warns of an uninitialised QString (-Wmaybe-uninitialized) when the
        // answer is move-constructed from the queue; swapping it out is quiet.
        std::optional<T> answer;
        if (answers.empty())
            return standing;
        answer.swap(answers.front());
        answers.pop_front();
        return answer;
    }
};

} // namespace quenmark::ui::testing
