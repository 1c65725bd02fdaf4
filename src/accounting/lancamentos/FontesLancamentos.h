#pragma once
// Everything the journal generators read, taken once per rebuild in the
// rebuild's own transaction: the source rows typed and split by month, and
// the look-ups as hash maps (chart of accounts, bodies, managing units,
// commitments, works, assets, consolidated debts, the event rules). No
// generator runs a query of its own or searches a list per row.
//
// Each source is read in its table's order ending on its key, so one
// database always gives the same journal.
#include "accounting/lancamentos/FontesTesouraria.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "core/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// Rows of the sources, fields spelt as the columns.
struct EmpenhoFonte {
    int NEMP = 0;
    QDate DATA;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN, ANOLOA,
        MMAA, NUMEROOBRA;
    std::optional<int> TPCREDOR, NUMEROBENS, DIVIDACONSOLIDADA;
    Currency VALOR;
};
struct AnulacaoEmpenhoFonte {
    int CODIGO = 0, EMPENHO = 0;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
};
struct LiquidacaoFonte {
    int CODIGO = 0, EMPENHO = 0, PARCELA = 0;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
};
// A works, asset or debt register row: the account it books and, for a
// debt, its kind (7 and 8 court orders).
struct RegistroPatrimonial {
    QString CONTABIL_PCASP;
    int TIPO = 0;
};
// The managing unit of a source row's body.
struct UnidadeLancamento {
    QString undGestora;
    QString mscPo;
};

template <class T>
using PorMes = QHash<QString, std::vector<T>>;

class FontesLancamentos {
public:
    static FontesLancamentos ler(db::Database& banco, db::Transaction& t);

    // ATRIBUTO_SF of the accounts open for entries; nullptr when absent.
    const QString* atributoConta(const QString& codigo) const;
    // The commitment of a number, the managing unit of a body: a row whose
    // look-up finds nothing cannot be posted (FalhaLancamento).
    const EmpenhoFonte& empenho(int nemp) const;
    UnidadeLancamento unidadeDoOrgao(const QString& orgao) const;
    const RegistroPatrimonial* obra(const QString& numero) const;
    const RegistroPatrimonial* bem(int codigo) const;
    const RegistroPatrimonial* divida(int id) const;

    // Rows of one month ("MMAAAA"), in source order.
    template <class T>
    static const std::vector<T>& doMes(const PorMes<T>& fonte, const QString& mmaa)
    {
        static const std::vector<T> nenhum;
        const auto it = fonte.constFind(mmaa);
        return it == fonte.cend() ? nenhum : *it;
    }

    PorMes<EmpenhoFonte> empenhos;
    PorMes<AnulacaoEmpenhoFonte> anulacoes;
    PorMes<LiquidacaoFonte> liquidacoes;
    RegrasEventos regras;
    // Some body is a pension body (PODER 8 or 9).
    bool possuiUnidadePrevidenciaria = false;
    // The tbPContas account of the year's payable commitments (RPEXERCICIO 'S').
    std::optional<int> contaRPExercicio;

    QHash<QString, QString> atributosContas;
    QHash<int, EmpenhoFonte> empenhoPorNumero;
    QHash<QString, QString> unidadePorOrgao; // tborgao CODIGO -> UND_GESTORA
    QHash<QString, QString> mscPoPorUnidade; // TBEMPRESA UND_GESTORA -> MSC_PO
    QHash<QString, RegistroPatrimonial> obras;
    QHash<int, RegistroPatrimonial> bens, dividas;
    // The cash rows, liquidation reversals and their look-ups.
    FontesTesouraria tesouraria;
};

} // namespace tavrin
