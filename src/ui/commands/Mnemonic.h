#pragma once
// A caption's mnemonic: the letter after "&", which Alt and that letter choose.
#include <QString>

namespace quenmark::ui {

// A caption without its mnemonic marks ("&&" stays one "&").
QString withoutMnemonic(const QString& caption);

// The virtual-key code of a caption's underlined letter, 0 for none.
int mnemonicKey(const QString& caption);

} // namespace quenmark::ui
