#pragma once
// Answers every dialog from queues the test fills and records what was asked.
// An empty queue answers Cancel.
#include "ui/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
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
    std::function<void(const char* call)> onCall;       // runs first in every call, "askLine"...

    std::optional<std::string> askLine(std::string_view caption, std::string_view label,
                                       std::string_view initialText) override {
        called("askLine");
        lineCalls.push_back({std::string(caption), std::string(label), std::string(initialText)});
        return next(lineAnswers);
    }
    void plainMessage(const QString& text) override {
        called("plainMessage");
        plainMessages.push_back(text);
    }
    void systemMessage(const QString& text, const QString& caption, QWidget* owner) override {
        called("systemMessage");
        systemMessages.push_back({text, caption, owner});
    }
    void errorBox(const QString& text) override {
        called("errorBox");
        errors.push_back(text);
    }
    std::optional<QColor> chooseColor(const QColor& initial) override {
        called("chooseColor");
        colorRequests.push_back(initial);
        return next(colorAnswers);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
        called("chooseFont");
        fontRequests.push_back(initial);
        return next(fontAnswers);
    }
    // Like the real dialog, an answer moves the current directory to the file's folder.
    std::optional<QString> chooseSaveFile(const QString& previousName) override {
        called("chooseSaveFile");
        saveRequests.push_back(previousName);
        auto answer = next(saveAnswers);
        if (answer)
            QDir::setCurrent(QFileInfo(*answer).absolutePath());
        return answer;
    }
    bool choosePrinter(QPrinter&) override {
        called("choosePrinter");
        ++printerRequests;
        return next(printerAnswers).value_or(false);
    }
    void openExternally(const QString& urlOrPath) override {
        called("openExternally");
        opened.push_back(urlOrPath);
    }

private:
    void called(const char* call) {
        if (onCall)
            onCall(call);
    }
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        // NOTE: gcc 12 warns of an uninitialised QString (-Wmaybe-uninitialized) when the
        // answer is move-constructed from the queue; swapping it out is quiet.
        std::optional<T> answer;
        if (!answers.empty()) {
            answer.swap(answers.front());
            answers.pop_front();
        }
        return answer;
    }
    static std::optional<bool> next(std::deque<bool>& answers) {
        if (answers.empty())
            return std::nullopt;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace quenmark::ui::testing
