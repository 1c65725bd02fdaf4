#pragma once
// A button or field handler that shows a failure it did not expect (a lost
// connection, a full disk) as an error message, instead of letting it
// escape into the window's event loop.
//
//   connect(botao, &QPushButton::clicked, this, guardado([this] { ... }));
#include "core/Interaction.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace tavrin {

template <class F>
auto guardado(F f)
{
    const auto mostrar = [](const std::exception& e) { ui().error(QString::fromUtf8(e.what())); };
    // A handler without parameters takes none of the signal's arguments.
    if constexpr (std::is_invocable_v<F>) {
        return [f = std::move(f), mostrar] {
            try {
                f();
            } catch (const std::exception& e) {
                mostrar(e);
            }
        };
    } else {
        return [f = std::move(f), mostrar](auto&&... args) {
            try {
                f(std::forward<decltype(args)>(args)...);
            } catch (const std::exception& e) {
                mostrar(e);
            }
        };
    }
}

} // namespace tavrin
