#pragma once
// The supplier financial statement: what was committed to one creditor,
// liquidated and paid in an interval, for the commitments of the year or for
// the carried-over ones (restos a pagar), with the totals of the form.
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tavrin {

// "Filtro": a column of the commitment chosen from a fixed list and a code
// it begins with; both reach the SQL as a known column name and a bound value.
struct FiltroExtrato {
    QString campo; // NDESP, FONTE, ORGAO, ACAO, FUNCAO, SUBFUNCAO, PROGRAMA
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

// "Por C.P.F": a CPF is stored with "000" in front, so the digits are
// compared from the fourth character; "Por C.N.P.J" from the first.
QString sqlBuscaFornecedor(bool porCpf);

// The document as shown: TIPOCREDOR "1" an individual's CPF (characters
// 4-14 with the CPF mask), otherwise the CNPJ mask.
QString documentoCredor(const QString& cpfcnpj, const QString& tipoCredor);

} // namespace tavrin
