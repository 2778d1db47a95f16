#include "ProgramStyle.h"

#include <QApplication>
#include <QProxyStyle>

namespace quenmark::ui {

namespace {

class ProgramStyle : public QProxyStyle {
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
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // NOTE: Qt asks for the tool bar's frame without naming the bar, so this holds for
        // every tool bar; the button bar is the program's only one. A style sheet did the
        // same but cost a style-sheet style for the whole bar at every start.
        if (metric == PM_ToolBarFrameWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void installProgramStyle() {
    if (dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    // The application takes ownership of the style.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace quenmark::ui
