#pragma once
// A hidden list of the book's lines, found by name like the window's other parts.
#include <QObject>
#include <span>
#include <string_view>

namespace quenmark::ui {

class TextList : public QObject {
    Q_OBJECT
public:
    TextList(const char* name, std::span<const std::string_view> lines, QObject* parent);
    std::span<const std::string_view> lines() const { return lines_; }

private:
    std::span<const std::string_view> lines_;
};

} // namespace quenmark::ui
