// The web build's standard streams on the page's terminal (streams.cpp).
#pragma once

namespace console::web {

// Shows output bytes from now on as the console does in `codePage` (866
// or 1251).
void showCodePage(unsigned codePage);

}  // namespace console::web
