/*
 * Reads the "&" marks in menu captions, either dropping them for plain text or finding the key
 * that they underline.
 */
#include "Mnemonic.h"

namespace quenmark::ui {

QString withoutMnemonic(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

int mnemonicKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper().unicode();
        // Steps over both, so "A&&B&c" gives C, not B.
        ++i;
    }
    return 0;
}

} // namespace quenmark::ui
