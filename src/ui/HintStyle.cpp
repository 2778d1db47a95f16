#include "ui/HintStyle.h"

#include <QApplication>
#include <QProxyStyle>

namespace quenmark::ui {

namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintShowMs;
        // While a hint is up, the next button's hint follows at once.
        if (hint == SH_ToolTip_FallAsleepDelay)
            return kHintHideMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void installHintStyle() {
    if (dynamic_cast<HintStyle*>(QApplication::style()))
        return;
    // The application takes ownership of the style.
    QApplication::setStyle(new HintStyle(QApplication::style()->name()));
}

} // namespace quenmark::ui
