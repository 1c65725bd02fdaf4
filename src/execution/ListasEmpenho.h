#pragma once
// The lookup lists of the commitment form: action, nature and source of the
// appropriation, and of its "Informações do Empenho" tab and its
// sub-element fields: works and assets registered up to the active
// competência, the agreements still running, the managing unit's
// consolidated debts, the participatory-budget items, the element's
// sub-elements and the nature's national sub-elements. Each item keeps the
// value the row stores beside the text shown. Also the rule of the works
// box unmarked on a works nature.
#include "db/Value.h"
#include "execution/Empenho.h"

#include <QList>
#include <QString>

namespace tavrin {

struct ItemListaEmpenho {
    db::Value chave;
    QString texto;
};
using ListaEmpenho = QList<ItemListaEmpenho>;

// competencia: MMAAAA; rows whose MMAA is after it are left out.
ListaEmpenho listaObrasEmpenho(db::Database& banco, const QString& competencia);
ListaEmpenho listaBensEmpenho(db::Database& banco, const QString& competencia);
// Agreements with a situation below 3.
ListaEmpenho listaConveniosEmpenho(db::Database& banco);
ListaEmpenho listaDividasEmpenho(db::Database& banco, const QString& unidade);
ListaEmpenho listaOrcamentoDemocratico(db::Database& banco);
// The classification lists of the appropriation typed by action, nature
// and source (code "2001", text "2001 - description"): every action, every
// nature, the active sources of `versaoFonte`.
ListaEmpenho listaAcoesEmpenho(db::Database& banco);
ListaEmpenho listaNaturezasEmpenho(db::Database& banco);
ListaEmpenho listaFontesEmpenho(db::Database& banco, int versaoFonte);
// The element's sub-elements (code "001", text "001 - description"): those
// the save accepts (subelementosDoElemento).
ListaEmpenho listaSubelementosEmpenho(db::Database& banco, const QString& elemento);
// The national sub-elements the save accepts for the nature (characters 1-6
// of NDESP): the same rows subelementosStn() checks against.
ListaEmpenho listaSubelementosStnEmpenho(db::Database& banco, const QString& natureza);

// The items of "Detalhe Fonte" for the exercise year (AAAA, compared with
// "2019" as text): up to 2019 the three of the RPPS, from 2020 the eight of
// kItensDetalheFonte.
QStringList itensDetalheFonteEmpenho(const QString& ano);
// Whether the operator chooses the row's detail: from 2020 always; up to
// 2019 only for a pension source (410, 420) of an organ of PODER "8" or
// above, the appropriation's lookup setting it for every other row.
bool detalheFonteEscolhido(db::Database& banco, const Empenho& e, const QString& ano);

inline const QString kMsgObraDesmarcada = QStringLiteral(
    "Para empenhar no elemento de Despesa \"51\" ou \"39 no sub-elemento 44\" ou \"36 no sub-elemento 30\", é "
    "necessário informar o número da Obra.");
// The works box unmarked: OBRA 'N' and NUMEROOBRA cleared; on a works
// nature (element 51, 39 with sub-element 044, 36 with 030) the refusal is
// shown, TPMETA becomes 4 (unless 9) and the box stays marked: false.
bool desmarcarObra(Empenho& e);
// The element of the row needs a consolidated debt (the list is enabled).
bool elementoComDivida(const Empenho& e);

} // namespace tavrin
