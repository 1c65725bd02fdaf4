#pragma once
// The supplier financial statement: what was committed to one creditor,
// liquidated and paid in an interval, for the commitments of the year or for
// the carried-over ones (restos a pagar), with the totals of the form.
#include "core/Currency.h"
#include "db/Database.h"
#include "report/RowSource.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Dataset;
}

// "Filtro": a column of the commitment chosen from a fixed list and a code
// it begins with; both reach the SQL as a known column name and a bound value.
struct FiltroExtrato {
    QString campo; // ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO
    QString codigo;
};

struct ParametrosExtrato {
    QString fornecedor; // CPFCNPJ
    QDate inicio, fim;
    bool restosAPagar = false;
    bool todosGrupos = true;
    int grupoTrabalho = 0;
    std::optional<FiltroExtrato> filtro;
};

struct TotaisExtrato {
    Currency empenhado;                                  // "Total Empenhado"
    Currency liquidado;                                  // "Total Liquidado"
    Currency pago;                                       // "Total Pago"
    Currency aPagar() const { return empenhado - pago; } // "Valor a Pagar"
};

TotaisExtrato totaisExtratoFornecedor(db::Database& banco, const ParametrosExtrato& p);

// The lists of the form and the rows of the three statements.
//  - Empenhos: budget mode NEMP, DATA, ORGAO, ACAO, NDESP, FONTE, HISTORICO,
//    COMP_HISTORICO, VALOR, VL_ESTORNO; restos-a-pagar mode ANO, NEMP, DATA, ORGAO,
//    ACAO, NDESP, FONTE, HISTORICO, VALOR (carried value), VL_CANCEL_RP; both with
//    VL_LIQUIDADO and VL_PAGO of the interval (payments net of reversals, from
//    the work group's accounts unless all groups).
//  - Liquidacoes, Retencoes, Pagamentos: the rows of the other three lists.
//  - Detalhado: one line per payment of each commitment (one line without
//    payment columns when none), with the commitment's columns, VL_ESTORNO,
//    VL_LIQUIDADO, CONTA of the bank account and the LICITACAO line.
enum class ListaExtrato { Empenhos, Liquidacoes, Retencoes, Pagamentos, Detalhado };
struct ConsultaExtrato {
    QString sql;
    db::Params params;
};
ConsultaExtrato consultaExtrato(const ParametrosExtrato& p, ListaExtrato lista);
std::shared_ptr<report::MemoryRowSource> linhasExtrato(db::Database& banco, const ParametrosExtrato& p,
                                                       ListaExtrato lista);

// The titles of a list of the form, in the order shown; the columns only the
// statements read (history complement, liquidated and paid of the interval,
// procurement, movement kind and date) stay hidden.
struct ColunaExtrato {
    const char* campo;
    const char* titulo;
};
std::vector<ColunaExtrato> colunasListaExtrato(ListaExtrato lista, bool restosAPagar);
void rotularListaExtrato(db::Dataset& ds, ListaExtrato lista, bool restosAPagar);
// One list of the form, read into its in-memory dataset with those titles,
// the cursor on the first row.
void carregarListaExtrato(db::Dataset& ds, db::Database& banco, const ParametrosExtrato& p, ListaExtrato lista);

// "Filtro": the field of TFrmSelecaoCampo (index in its " Campos " group) and
// the typed code; nullopt without a field or a code.
std::optional<FiltroExtrato> filtroDaSelecao(int campo, const QString& codigo);

// "Favorecido: " + name + " - CPF/CNPJ: " + document, the statements' creditor line.
QString linhaFavorecido(const QString& nome, const QString& cpfcnpj);

// "Por C.P.F": a CPF is stored with "000" in front, so the digits are
// compared from the fourth character; "Por C.N.P.J" from the first.
QString sqlBuscaFornecedor(bool porCpf);

// The document as shown: TIPOCREDOR "1" an individual's CPF (characters
// 4-14 with the CPF mask), otherwise the CNPJ mask.
QString documentoCredor(const QString& cpfcnpj, const QString& tipoCredor);

// "Pesquisar por Fornecedor": declares the creditor list's fields before its
// first load (carregarFornecedores), so the list shows "Nome" and the
// document with its mask in DOCUMENTO ("C.P.F / C.N.P.J"); the stored
// CPFCNPJ stays in the row, hidden.
void prepararCredoresExtrato(db::Dataset& lista);

} // namespace tavrin
