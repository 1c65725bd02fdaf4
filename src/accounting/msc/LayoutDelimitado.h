#pragma once
// A ';'-separated text file for an outside body, declared as a table of
// fields: each field has a name, a kind and where its value comes from in the
// record. One rule per kind: money "#0.00" with a decimal point, dates in the
// field's format, text as it is. A text holding the separator or a line break
// would shift every later field, so it is an error naming the layout and the
// field, never a silent change.
//
//   const LayoutDelimitado<Linha> kLayout{"LabPI", {
//       {"Valor", TipoCampo::Valor, [](const Linha& l) { return l.valor; }},
//       {"Data",  TipoCampo::Data,  [](const Linha& l) { return l.data; }, "dd/MM/yyyy"},
//   }};
//   arquivo.escreverLinha(montarLinha(kLayout, linha));
#include "core/ArquivoTexto.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace tavrin {

enum class TipoCampo { Texto, Valor, Data };
using ValorCampo = std::variant<QString, Currency, QDate>;

template <class Registro>
struct CampoDelimitado {
    QString nome;
    TipoCampo tipo;
    std::function<ValorCampo(const Registro&)> origem;
    QString formato = {}; // dates
};

template <class Registro>
struct LayoutDelimitado {
    QString nome;
    std::vector<CampoDelimitado<Registro>> campos;
};

inline constexpr QChar kSeparadorCampos = u';';

// One field's text by its kind; FalhaArquivo when it cannot be written.
QString formatarCampo(const QString& layout, const QString& campo, TipoCampo tipo, const ValorCampo& valor,
                      const QString& formato);

// The fields of `r` joined by ';' (no separator after the last one).
template <class Registro>
QString montarLinha(const LayoutDelimitado<Registro>& layout, const Registro& r)
{
    QStringList partes;
    partes.reserve(qsizetype(layout.campos.size()));
    for (const auto& c : layout.campos)
        partes << formatarCampo(layout.nome, c.nome, c.tipo, c.origem(r), c.formato);
    return partes.join(kSeparadorCampos);
}

} // namespace tavrin
